// Filling a record list: 10,000 rows handed to the list's model over a visible table view
// (offscreen), then every event the fill caused processed. Reports rows per second and the
// longest stretch the GUI thread was busy at once (target: under 50 ms).
#include <QApplication>
#include <QTableView>

#include "records/ui/RecordColumns.h"
#include "text/Text.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace orvane {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kListRows = 10000;

std::vector<RecordRow> sampleRows()
{
    std::vector<RecordRow> rows;
    rows.reserve(kListRows);
    for (int row = 0; row < kListRows; ++row) {
        rows.push_back(
            {{std::to_string(row + 1), utf8ToGbk("淘金商城"), "1390000" + std::to_string(row), "0.50",
              "2024-03-15 14:05:33", utf8ToGbk("【淘金商城】您的验证码是123456，5分钟内有效")}});
    }
    return rows;
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void FillRecordList(benchmark::State& state)
{
    const std::vector<RecordRow> rows = sampleRows();
    QTableView view;
    view.resize(1000, 600);
    RecordModel* model = showRecordList(view, kSmsRecordColumns);
    view.show();
    QApplication::processEvents();
    double longest = 0;
    for (auto _ : state) {
        model->replaceRows({});
        QApplication::processEvents();
        // The fill itself, then the layout and painting it caused: each a stretch of the GUI thread.
        Clock::time_point start = Clock::now();
        model->replaceRows(rows);
        longest = std::max(longest, millisecondsSince(start));
        start = Clock::now();
        QApplication::processEvents();
        longest = std::max(longest, millisecondsSince(start));
    }
    state.counters["longest_busy_ms"] = longest;
    state.counters["rows_per_second"] =
        benchmark::Counter(static_cast<double>(kListRows) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(FillRecordList)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orvane

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
