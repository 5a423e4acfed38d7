// Polling speed against the sandbox on loopback.
//
// PollPass: one polling pass over 100 waiting numbers through the real request wrappers and
// transports, next to a bare libcurl loop that sends the same 100 requests over one kept-alive
// connection; reported as requests per second for both and as their ratio (pass / bare).
// PollPassInstantServer: the same against a loopback server that answers at once.
//
// DeliveryToCode: with the polling timer at 1 second, the time from the sandbox's delivery of an
// SMS to the pass that hands out its code.
#include "receive/Polling.h"

#include "receive/Acquisition.h"
#include "receive/NumberOperations.h"
#include "receive/NumberRequests.h"
#include "receive/ReceiveStatus.h"
#include "support/RecordingServer.h"
#include "support/SandboxProcess.h"
#include "text/Text.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

namespace orvane {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRowsPerPass = 100;
constexpr int kHeldNumbers = 20; // the most numbers one account may hold waiting on the platform
constexpr auto kTick = std::chrono::seconds(1);

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The sandbox with a logged-in client; started once for all benchmarks.
struct Platform {
    support::SandboxProcess sandbox;
    PlatformClient client;

    Platform() { client = sandbox.loggedIn("demo01", "demo123456"); }

    bool ready() const { return sandbox.started() && !client.credentials().token.empty(); }

    // Obtains count numbers of the project into list.
    bool obtain(ReceiveList& list, int count)
    {
        const AcquisitionInput input{std::to_string(count), "[1001]", {}, {}, {}, {}, "1"};
        obtainNumbers(client, list, input,
                      {[] {},
                       [](std::chrono::milliseconds) {
                       }});
        return static_cast<int>(list.size()) == count;
    }
};

Platform& platform()
{
    static Platform instance;
    return instance;
}

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// The same requests with nothing but libcurl on one handle, so on one kept-alive connection.
class BareCurl {
public:
    BareCurl() : handle_(curl_easy_init())
    {
        curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(handle_, CURLOPT_WRITEDATA, &body_);
    }
    ~BareCurl() { curl_easy_cleanup(handle_); }
    BareCurl(const BareCurl&) = delete;
    BareCurl& operator=(const BareCurl&) = delete;

    bool get(const std::string& url)
    {
        body_.clear();
        curl_easy_setopt(handle_, CURLOPT_URL, url.c_str());
        return curl_easy_perform(handle_) == CURLE_OK && !body_.empty();
    }

private:
    CURL* handle_;
    std::string body_;
};

// Rows for a pass over numbers: kRowsPerPass of them, cycling through numbers.
struct PassRows {
    ReceiveList list;
    std::vector<std::string> urls; // the getMessage request of each row, as the pass sends it
};

std::unique_ptr<PassRows> passRows(const PlatformClient& client, const std::vector<ReceiveRow>& numbers)
{
    auto rows = std::make_unique<PassRows>();
    for (int i = 0; i < kRowsPerPass; ++i) {
        ReceiveRow row = numbers[i % numbers.size()];
        row.position.clear();
        rows->urls.push_back(client.actionUrl("getMessage", messageRequestParams(row.projectId, row.phone)));
        rows->list.append(std::move(row));
    }
    return rows;
}

// Each iteration: one pass (the measured time), then the bare loop over the same requests.
void measurePasses(benchmark::State& state, const PlatformClient& client, PassRows& rows)
{
    // No number times out while the benchmark runs.
    const PollSettings settings{"1", "100000"};
    BareCurl bare;
    double passSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point passStart = Clock::now();
        const PollResult result = pollPass(client, rows.list, settings);
        const double pass = secondsSince(passStart);
        if (result.requests != kRowsPerPass) {
            state.SkipWithError("the pass did not poll every row");
            return;
        }
        const Clock::time_point bareStart = Clock::now();
        for (const std::string& url : rows.urls) {
            if (!bare.get(url)) {
                state.SkipWithError("the bare request failed");
                return;
            }
        }
        bareSeconds += secondsSince(bareStart);
        passSeconds += pass;
        state.SetIterationTime(pass);
    }
    const double passes = static_cast<double>(state.iterations());
    state.counters["pass_req_per_s"] = kRowsPerPass * passes / passSeconds;
    state.counters["bare_req_per_s"] = kRowsPerPass * passes / bareSeconds;
    state.counters["ratio"] = passSeconds / bareSeconds;
}

void PollPass(benchmark::State& state)
{
    Platform& p = platform();
    if (!p.ready()) {
        state.SkipWithError("the sandbox did not start or refused the login");
        return;
    }
    // 100 rows over the 20 numbers the account may hold, each waiting for its SMS. One
    // acquisition gives at most 10 numbers and gives back what the list held before.
    ReceiveList firstHalf;
    ReceiveList secondHalf;
    if (!p.obtain(firstHalf, kHeldNumbers / 2) || !p.obtain(secondHalf, kHeldNumbers / 2)) {
        state.SkipWithError("could not obtain the numbers");
        return;
    }
    std::vector<ReceiveRow> numbers = firstHalf.rows();
    for (ReceiveRow& row : secondHalf.rows()) {
        numbers.push_back(std::move(row));
    }
    const std::unique_ptr<PassRows> rows = passRows(p.client, numbers);
    measurePasses(state, p.client, *rows);
    releaseAll(p.client, firstHalf);
}
BENCHMARK(PollPass)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same comparison against a server that answers at once, so that the client's own cost is
// not hidden behind the sandbox's work per request.
void PollPassInstantServer(benchmark::State& state)
{
    support::RecordingServer server([](const support::RecordedRequest&) {
        return support::Reply::ok(
            "0%7C%E5%B0%9A%E6%9C%AA%E6%94%B6%E5%88%B0%E7%9F%AD%E4%BF%A1"); // 0|尚未收到短信
    });
    const PlatformClient client({server.url("/api/"), server.url("/api/cv1/")}, "582716",
                                Credentials{"bench", "bench", "token"});
    std::vector<ReceiveRow> numbers(kRowsPerPass);
    for (int i = 0; i < kRowsPerPass; ++i) {
        numbers[i].phone = std::to_string(13900000000LL + i);
        numbers[i].status = waitingStatus(1);
        numbers[i].projectId = "1001";
    }
    const std::unique_ptr<PassRows> rows = passRows(client, numbers);
    measurePasses(state, client, *rows);
    state.counters["connections"] = server.connections();
}
// A fixed count: the recording server keeps every request, which slows it down as they pile up.
BENCHMARK(PollPassInstantServer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// The polling timer: a pass on every tick, the next tick one interval after the previous one.
class PollingTimer {
public:
    PollingTimer(const PlatformClient& client, ReceiveList& list, const PollSettings& settings)
        : thread_([this, &client, &list, settings] {
              Clock::time_point tick = Clock::now();
              std::unique_lock lock(mutex_);
              while (!stopped_) {
                  lock.unlock();
                  const PollResult result = pollPass(client, list, settings);
                  const Clock::time_point done = Clock::now();
                  lock.lock();
                  if (!result.received.empty() && !received_) {
                      received_ = done;
                      changed_.notify_all();
                  }
                  tick += kTick;
                  changed_.wait_until(lock, tick, [this] { return stopped_; });
              }
          })
    {
    }
    ~PollingTimer()
    {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    // When a pass first handed out a code; waits at most limit.
    std::optional<Clock::time_point> waitForCode(std::chrono::seconds limit)
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, limit, [this] { return received_.has_value(); });
        return received_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopped_ = false;
    std::optional<Clock::time_point> received_;
    std::thread thread_;
};

void DeliveryToCode(benchmark::State& state)
{
    Platform& p = platform();
    if (!p.ready()) {
        state.SkipWithError("the sandbox did not start or refused the login");
        return;
    }
    const PollSettings settings{"1", "10"};
    std::mt19937 random(20240315);
    std::uniform_int_distribution<int> phase(0, 999);
    double total = 0;
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ReceiveList list;
        if (!p.obtain(list, 1)) {
            state.SkipWithError("could not obtain a number");
            break;
        }
        const std::string phone = list.rows().front().phone;
        PollingTimer timer(p.client, list, settings);
        // Deliver at a random moment between two ticks.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 + phase(random)));
        state.ResumeTiming();

        const Clock::time_point delivered = Clock::now();
        if (!p.sandbox.deliver(phone, utf8ToGbk("您的验证码是 482913，5分钟内有效"))) {
            state.SkipWithError("the sandbox did not deliver");
            break;
        }
        const std::optional<Clock::time_point> received = timer.waitForCode(std::chrono::seconds(10));
        if (!received) {
            state.SkipWithError("no pass handed out the code");
            break;
        }
        const double latency = std::chrono::duration<double>(*received - delivered).count();
        state.SetIterationTime(latency);
        total += latency;
        longest = std::max(longest, latency);
    }
    state.counters["mean_ms"] =
        1000 * total / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["max_ms"] = 1000 * longest;
}
BENCHMARK(DeliveryToCode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);

} // namespace
} // namespace orvane

BENCHMARK_MAIN();
