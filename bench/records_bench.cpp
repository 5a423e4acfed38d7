// Record lists and the SMS export.
//
// ParseRecordRows: an answer of 10,000 SMS records split into list rows; rows per second.
// ExportSmsPages: the export of every SMS record of an account with 100 full pages (2,000
// records) from the sandbox on loopback, each page one request; rows per second.
#include "records/RecordRows.h"
#include "records/SmsExport.h"
#include "sandbox/SandboxControl.h"
#include "support/SandboxProcess.h"

#include <benchmark/benchmark.h>

#include <string>

namespace orvane {
namespace {

constexpr int kListRows = 10000;
constexpr int kExportPages = 100;
// Has to agree with the page size the export really meets: 100 × 20 = 2,000 seeded records must
// come back as exactly 100 pages, or ExportSmsPages reports an error.
constexpr int kPageSize = 20;

void ParseRecordRows(benchmark::State& state)
{
    // The answer is a leading "1", then records each introduced by </br>, with their fields
    // separated by </td>. It is built before the timed loop, so only splitting it is measured.
    std::string answer = "1";
    for (int row = 0; row < kListRows; ++row) {
        answer += "</br>" + utf8ToGbk("淘金商城") + "</td>1390000" + std::to_string(row) +
                  "</td>0.50</td>2024-03-15 14:05:33</td>" +
                  utf8ToGbk("【淘金商城】您的验证码是123456，5分钟内有效");
    }
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = recordRows(RecordKind::SmsRecords, answerPieces(answer)).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
    // kIsRate divides by the elapsed time: 50 iterations of 10,000 rows in 0.5 seconds would give
    // 1,000,000 rows per second.
    state.counters["rows_per_second"] = benchmark::Counter(
        static_cast<double>(rows) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ParseRecordRows)->Unit(benchmark::kMillisecond);

void ExportSmsPages(benchmark::State& state)
{
    // Static, like the seeding below, so that another call of this function reuses the sandbox.
    // Seeding again could add records and upset the page count.
    static support::SandboxProcess sandbox;
    if (!sandbox.started()) {
        state.SkipWithError("the sandbox did not start");
        return;
    }
    static const bool seeded =
        sandboxtest::control(
            sandbox, "seed",
            {{"account", "demo01"}, {"records", "sms"}, {"count", std::to_string(kExportPages * kPageSize)}})
            .status == 200;
    const PlatformClient client = sandbox.loggedIn("demo01", "demo123456");
    if (!seeded || client.credentials().token.empty()) {
        state.SkipWithError("the sandbox could not be prepared");
        return;
    }
    RecordFilters filters;
    // A range this wide keeps the date filter from cutting down the seeded records.
    filters.from = {2000, 1, 1};
    filters.to = {2099, 12, 31};
    int rows = 0;
    for (auto _ : state) {
        const SmsExportResult result = exportSmsRecords(client, filters, SmsExportContent::WholeRecords, {});
        rows = result.rows;
        // An export that stops early would look fast, so anything but a complete run over all
        // pages voids the result.
        if (result.end != SmsExportEnd::Complete || result.pages != kExportPages) {
            state.SkipWithError("the export did not bring every page");
            return;
        }
    }
    state.counters["rows"] = rows;
    state.counters["rows_per_second"] = benchmark::Counter(
        static_cast<double>(rows) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Real time, because much of an export is spent waiting for the sandbox, which this thread's CPU
// time would leave out. Three iterations already make 300 page requests.
BENCHMARK(ExportSmsPages)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
} // namespace orvane

BENCHMARK_MAIN();
