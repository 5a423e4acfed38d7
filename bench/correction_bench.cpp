// Correcting a code against a journal of 10,000 received messages of one project.
//
// ReplayRule: the rule derived from one SMS tried on every prepared message (one cut each, the
// heuristics' codes already known), as each new choice in the correction window does.
// PrepareReplay: reading the project's messages from the journal file and working out what each
// gives today and what the heuristics give, once per correction window, on its worker.
// WaitingEntries / NewestEntries: the journal's "waiting" and history readings beside 10,000
// messages (20 numbers waiting).
#include "receive/CodeCorrection.h"
#include "receive/NumberJournal.h"
#include "text/Text.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

namespace orvane {
namespace {

// The journals here are read, never dated by the benchmark.
std::int64_t journalSeconds()
{
    return 1767225600;
}

constexpr int kMessages = 10000;
constexpr int kWaiting = 20;
constexpr std::int64_t kStart = 1'760'000'000;

// Texts of the kinds a project sends: the date changes, so one derived rule cuts only some.
std::string smsNumber(int i)
{
    const std::string code = std::to_string(100000 + (i * 7919) % 900000);
    const std::string day = std::to_string(10 + i % 18);
    switch (i % 3) {
    case 0:
        return utf8ToGbk("【淘金商城】您于2024-03-" + day + "申请登录，验证码为" + code + "，10分钟内有效。");
    case 1:
        return utf8ToGbk("【淘金商城】验证码是 " + code.substr(0, 4) + " " + code.substr(4) +
                         "，您正在找回密码，客服电话4008208820。");
    default:
        return utf8ToGbk("【淘金商城】您的订单20240315" + day + "已发货，收货验证码为" + code +
                         "，请勿泄露。");
    }
}

class JournalFolder {
public:
    JournalFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvane-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
        NumberJournal journal(path_, journalSeconds);
        for (int i = 0; i < kMessages; ++i) {
            const std::optional<std::int64_t> id =
                journal.add("1001", "", "139" + std::to_string(10000000 + i), kStart + i);
            if (id) {
                journal.setReceived(*id, "", kStart + i + 30, smsNumber(i));
            }
        }
        for (int i = 0; i < kWaiting; ++i) {
            journal.add("1001", "", "137" + std::to_string(10000000 + i), kStart + kMessages + i);
        }
    }
    ~JournalFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    JournalFolder(const JournalFolder&) = delete;
    JournalFolder& operator=(const JournalFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const JournalFolder& folder()
{
    static const JournalFolder made;
    return made;
}

void PrepareReplay(benchmark::State& state)
{
    const NumberJournal journal(folder().path(), journalSeconds);
    std::size_t prepared = 0;
    for (auto _ : state) {
        prepared = prepareReplay(journal.messages("1001"), ExtractionMode::Smart, {}, "1001").size();
        benchmark::DoNotOptimize(prepared);
    }
    state.counters["messages"] = static_cast<double>(prepared);
}
BENCHMARK(PrepareReplay)->Unit(benchmark::kMillisecond);

void ReadMessages(benchmark::State& state)
{
    const NumberJournal journal(folder().path(), journalSeconds);
    std::size_t read = 0;
    for (auto _ : state) {
        read = journal.messages("1001").size();
        benchmark::DoNotOptimize(read);
    }
    state.counters["messages"] = static_cast<double>(read);
}
BENCHMARK(ReadMessages)->Unit(benchmark::kMillisecond);

void ReplayRule(benchmark::State& state)
{
    const NumberJournal journal(folder().path(), journalSeconds);
    const std::vector<JournalMessage> messages = journal.messages("1001");
    // Today's codes by the automatic pattern, so that the rule changes some of them.
    const std::vector<PreparedMessage> prepared =
        prepareReplay(messages, ExtractionMode::Automatic, {}, "1001");
    const CorrectedRule rule = correctedRule(smsNumber(0), "100000");
    std::size_t changed = 0;
    for (auto _ : state) {
        const RuleReplay replay = replayRule(prepared, ExtractionMode::Automatic, rule.markers);
        changed = replay.changed;
        benchmark::DoNotOptimize(changed);
    }
    state.counters["messages"] = static_cast<double>(prepared.size());
    state.counters["changed"] = static_cast<double>(changed);
}
BENCHMARK(ReplayRule)->Unit(benchmark::kMillisecond);

void WaitingEntries(benchmark::State& state)
{
    const NumberJournal journal(folder().path(), journalSeconds);
    std::size_t waiting = 0;
    for (auto _ : state) {
        waiting = journal.waiting().size();
        benchmark::DoNotOptimize(waiting);
    }
    state.counters["waiting"] = static_cast<double>(waiting);
}
BENCHMARK(WaitingEntries)->Unit(benchmark::kMillisecond);

void NewestEntries(benchmark::State& state)
{
    const NumberJournal journal(folder().path(), journalSeconds);
    std::size_t entries = 0;
    for (auto _ : state) {
        entries = journal.entries().size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(NewestEntries)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orvane

BENCHMARK_MAIN();
