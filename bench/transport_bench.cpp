// Sequential action-style GET requests against a loopback server: with the process-wide
// connection reuse, and with a fresh connection (and TLS handshake) for every request.
#include "net/Transport.h"

#include "net/TransferControls.h"
#include "support/RecordingServer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using orvane::support::RecordedRequest;
using orvane::support::RecordingServer;
using orvane::support::Reply;
using orvane::support::Security;

void sequentialActionRequests(benchmark::State& state, bool reuse, Security security)
{
    RecordingServer server{[](const RecordedRequest&) { return Reply::ok("1|13800138000|123456"); },
                           security};
    orvane::setTransportSettings({RecordingServer::testCaFile()});
    orvane::transfer::setConnectionReuse(reuse);
    const std::string url = server.url("/api/?action=getMessage&phone=13800138000&token=0123456789abcdef");
    const auto requestsPerIteration = state.range(0);
    std::int64_t failures = 0;
    for (auto _ : state) {
        for (std::int64_t i = 0; i < requestsPerIteration; ++i) {
            const std::string answer = orvane::requestObjectTransport(orvane::RequestKind::ReadOnly, url);
            failures += answer.empty() ? 1 : 0;
            benchmark::DoNotOptimize(answer.data());
        }
    }
    orvane::transfer::setConnectionReuse(true);
    const auto requests = static_cast<double>(state.iterations() * requestsPerIteration);
    state.counters["requests_per_second"] = benchmark::Counter(requests, benchmark::Counter::kIsRate);
    state.counters["connections_opened"] = server.connections();
    state.counters["requests"] = requests;
    if (failures != 0) {
        state.SkipWithError("some requests failed");
    }
}

BENCHMARK_CAPTURE(sequentialActionRequests, http_reused_connection, true, Security::Plain)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(sequentialActionRequests, http_fresh_connection, false, Security::Plain)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(sequentialActionRequests, https_reused_connection, true, Security::Tls)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(sequentialActionRequests, https_fresh_connection, false, Security::Tls)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
