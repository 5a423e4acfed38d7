// The journal of numbers: kept in step with the receive list, surviving a client killed in the
// middle of writing, and the plan for the numbers found waiting at the next start.
#include "receive/NumberJournal.h"

#include "receive/JournalRecorder.h"
#include "receive/Polling.h"
#include "receive/ReceiveStatus.h"
#include "support/JournalClock.h"
#include "support/ScriptedPlatform.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace orvane {
namespace {

using test::gbk;

constexpr std::int64_t kNow = 1'760'000'000; // a fixed wall-clock second

ReceiveRow waitingRow(const std::string& phone, const std::string& projectId = "1001")
{
    ReceiveRow row;
    row.phone = phone;
    row.projectId = projectId;
    row.status = waitingStatus(1);
    return row;
}

void setStatus(ReceiveList& list, RowId id, const std::string& status, const std::string& code = {})
{
    list.update(id, [&](ReceiveRow& row) {
        row.status = status;
        row.code = code;
    });
}

std::map<std::string, JournalEntry> byPhone(const NumberJournal& journal)
{
    std::map<std::string, JournalEntry> entries;
    for (const JournalEntry& entry : journal.entries()) {
        entries[entry.phone] = entry;
    }
    return entries;
}

TEST(JournalRecorder, EveryWayANumberLeavesTheListEndsItsEntryOnce)
{
    test::TempFolder folder;
    NumberJournal journal(folder.path().string(), support::fixedJournalSeconds);
    ASSERT_TRUE(journal.isOpen());
    ReceiveList list;
    std::int64_t now = kNow;
    JournalRecorder recorder(journal, list, [&] { return now; });
    recorder.nameProject("1001", gbk("淘金商城"));

    const RowId received = list.append(waitingRow("13900000001"));
    const RowId timedOut = list.append(waitingRow("13900000002"));
    const RowId blacklisted = list.append(waitingRow("13900000003"));
    const RowId removed = list.append(waitingRow("13900000004", "1002"));
    list.append(waitingRow("13900000005")); // still waiting when the list is emptied
    list.append(waitingRow(""));            // a row without a number is nobody's
    now += 42;
    setStatus(list, received, waitingStatus(3)); // another poll: still waiting
    setStatus(list, received, statusSuccess(), "583920");
    setStatus(list, received, completedStatus(1)); // multi-receive marks it done afterwards
    setStatus(list, timedOut, statusTimedOut());
    setStatus(list, blacklisted, statusBlacklisted());
    list.remove(removed);
    list.clear(); // new numbers obtained: the rest were released

    const auto entries = byPhone(journal);
    ASSERT_EQ(entries.size(), 5u);
    const std::map<std::string, JournalState> expected = {
        {"13900000001", JournalState::Received},    {"13900000002", JournalState::TimedOut},
        {"13900000003", JournalState::Blacklisted}, {"13900000004", JournalState::Released},
        {"13900000005", JournalState::Released},
    };
    for (const auto& [phone, state] : expected) {
        EXPECT_EQ(entries.at(phone).state, state) << phone;
        EXPECT_EQ(entries.at(phone).obtainedAt, kNow);
    }
    const JournalEntry& code = entries.at("13900000001");
    EXPECT_EQ(code.code, "583920");
    EXPECT_EQ(code.receivedAt, kNow + 42);
    EXPECT_EQ(code.projectName, gbk("淘金商城"));
    EXPECT_EQ(entries.at("13900000004").projectName, "") << "no name known for 1002";

    // A late report never turns an ended entry back.
    EXPECT_FALSE(journal.setReceived(entries.at("13900000002").id, "1", kNow));
    EXPECT_FALSE(journal.setEnded(code.id, JournalState::Released));
    EXPECT_EQ(byPhone(journal).at("13900000001").state, JournalState::Received);
}

TEST(JournalRecovery, EntriesYoungerThanTheTimeOutResumeAndTheRestExpire)
{
    struct Case {
        std::int64_t age;
        int timeoutMinutes;
        bool resumes;
    };
    const std::vector<Case> cases = {
        {0, 10, true},     {599, 10, true},   {600, 10, false},
        {7200, 10, false}, {-3600, 10, true}, // obtained "in the future": the clock was set back
        {0, 0, false},     {0, -5, false},
    };
    for (const Case& c : cases) {
        JournalEntry entry;
        entry.obtainedAt = kNow - c.age;
        const RecoveryPlan plan = planRecovery({entry}, kNow, c.timeoutMinutes);
        EXPECT_EQ(plan.resume.size(), c.resumes ? 1u : 0u) << c.age << " s, " << c.timeoutMinutes << " min";
        EXPECT_EQ(plan.expired.size(), c.resumes ? 0u : 1u) << c.age << " s, " << c.timeoutMinutes << " min";
    }
    // A resumed row has counted the polls of the time that passed, so polling ends it on time.
    EXPECT_EQ(resumedPolls(kNow - 85, kNow, 8), 10);
    EXPECT_EQ(resumedPolls(kNow - 5, kNow, 8), 1);
    EXPECT_EQ(resumedPolls(kNow + 60, kNow, 8), 1);
    EXPECT_EQ(resumedPolls(kNow - 85, kNow, 0), 1);
    EXPECT_FALSE(pollTimedOut(resumedPolls(kNow - 590, kNow, 8) + 1, 8, 10));
    EXPECT_TRUE(pollTimedOut(resumedPolls(kNow - 599, kNow, 8) + 2, 8, 10)) << "one interval late at most";
}

// The client as it runs: two numbers obtained and waiting, then codes for other numbers keep
// arriving and being journaled until the process is killed.
[[noreturn]] void runClientUntilKilled(const std::string& folder, int readyPipe)
{
    NumberJournal journal(folder, support::fixedJournalSeconds);
    ReceiveList list;
    JournalRecorder recorder(journal, list, [] { return kNow - 30; });
    recorder.nameProject("1001", gbk("淘金商城"));
    list.append(waitingRow("13900000001"));
    list.append(waitingRow("13900000002"));
    const char ready = 'r';
    (void)!write(readyPipe, &ready, 1);
    for (long n = 0;; ++n) {
        const RowId id = list.append(waitingRow("137" + std::to_string(10000000 + n)));
        setStatus(list, id, statusSuccess(), std::to_string(100000 + n % 900000));
    }
}

TEST(JournalRecovery, AKilledClientsWaitingNumbersComeBackAndReceiveTheirCodes)
{
    test::TempFolder folder;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::filesystem::remove_all(folder / NumberJournal::kFileName);
        std::filesystem::remove(folder.path().string() + "/" + NumberJournal::kFileName + "-wal");
        std::filesystem::remove(folder.path().string() + "/" + NumberJournal::kFileName + "-shm");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t client = fork();
        ASSERT_GE(client, 0);
        if (client == 0) {
            close(ready[0]);
            runClientUntilKilled(folder.path().string(), ready[1]);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 40 * round));
        ASSERT_EQ(kill(client, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(client, &status, 0), client);
        ASSERT_TRUE(WIFSIGNALED(status));

        // The next start: the journal opens, every entry it holds is whole.
        NumberJournal journal(folder.path().string(), support::fixedJournalSeconds);
        ASSERT_TRUE(journal.isOpen());
        const std::vector<JournalEntry> all = journal.entries();
        for (const JournalEntry& entry : all) {
            if (entry.state == JournalState::Received) {
                EXPECT_EQ(entry.code.size(), 6u) << entry.phone;
                EXPECT_EQ(entry.receivedAt, kNow - 30);
            }
        }
        // The two numbers, and perhaps the one whose code was on its way when the kill came.
        const std::vector<JournalEntry> waiting = journal.entries(JournalState::Waiting);
        ASSERT_GE(waiting.size(), 2u);
        ASSERT_LE(waiting.size(), 3u) << all.size() << " entries in all";

        const RecoveryPlan plan = planRecovery(waiting, kNow, 10);
        ASSERT_EQ(plan.resume.size(), waiting.size());
        ReceiveList list;
        JournalRecorder recorder(journal, list, [] { return kNow; });
        recorder.restore(plan.resume, 8);
        ASSERT_EQ(list.size(), waiting.size());
        EXPECT_EQ(list.rows()[0].phone, "13900000001");
        EXPECT_EQ(list.rows()[1].status, waitingStatus(3)); // 30 s at 8 s per poll

        test::ScriptedPlatform platform([](const test::PlatformCall& call) -> std::string {
            if (call.name == "getMessage") {
                return "1|验证码" + call.value("phone")->substr(7) + "，请勿泄露";
            }
            return "1|ok";
        });
        PollSettings settings;
        settings.intervalText = "8";
        settings.timeoutText = "10";
        settings.mode = ExtractionMode::Automatic;
        EXPECT_EQ(pollPass(platform.client(), list, settings).received.size(), waiting.size());
        EXPECT_TRUE(journal.entries(JournalState::Waiting).empty());
        const auto entries = byPhone(journal);
        EXPECT_EQ(entries.at("13900000001").code, "0001");
        EXPECT_EQ(entries.at("13900000002").code, "0002");
        EXPECT_EQ(entries.at("13900000002").state, JournalState::Received);
        EXPECT_EQ(entries.at("13900000002").projectName, gbk("淘金商城"));
        EXPECT_EQ(entries.size(), all.size()) << "resumed numbers continue their entries";
    }
}

TEST(NumberJournal, AFileThatIsNotAJournalIsSetAsideAndANewOneStarted)
{
    test::TempFolder folder;
    const std::string garbage = "this is not a database, just bytes";
    test::writeBytes(folder / NumberJournal::kFileName, garbage);
    // The set-aside name is dated by the journal's clock (mid-June 2026 in every time zone).
    NumberJournal journal(folder.path().string(), [] { return std::int64_t{1781524800}; });
    ASSERT_TRUE(journal.isOpen());
    EXPECT_TRUE(journal.add("1001", "", "13900000001", kNow));
    EXPECT_EQ(journal.entries().size(), 1u);
    int setAside = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
        if (file.path().filename().string().find(".broken-") != std::string::npos) {
            EXPECT_TRUE(file.path().filename().string().starts_with("Orvane.journal.broken-202606"))
                << file.path().filename();
            EXPECT_EQ(test::readBytes(file.path()), garbage);
            ++setAside;
        }
    }
    EXPECT_EQ(setAside, 1);
}

TEST(NumberJournal, KeepsEachMessageAsThePlatformSentItPerProject)
{
    test::TempFolder folder;
    NumberJournal journal(folder.path().string(), support::fixedJournalSeconds);
    ReceiveList list;
    JournalRecorder recorder(journal, list, [] { return kNow; });
    list.append(waitingRow("13900000001"));
    list.append(waitingRow("13900000002", "1002"));
    list.append(waitingRow("13900000003"));
    // Spaces and a full-width comma: kept as they came.
    const std::map<std::string, std::string> sms = {
        {"13900000001", gbk("【淘金】验证码是 4829 13，请勿泄露")},
        {"13900000002", gbk("Your code is 7712")},
        {"13900000003", gbk("验证码：5521 ")},
    };
    test::ScriptedPlatform platform([&](const test::PlatformCall& call) -> std::string {
        return call.name == "getMessage" ? "1|" + gbkToUtf8(sms.at(*call.value("phone"))) : "1|ok";
    });
    PollSettings settings;
    settings.intervalText = "8";
    settings.timeoutText = "10";
    settings.mode = ExtractionMode::Automatic;
    ASSERT_EQ(pollPass(platform.client(), list, settings).received.size(), 3u);

    const std::vector<JournalMessage> messages = journal.messages("1001");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].phone, "13900000001");
    EXPECT_EQ(messages[0].smsGbk, sms.at("13900000001"));
    EXPECT_EQ(messages[0].code, "482913");
    EXPECT_EQ(messages[1].smsGbk, sms.at("13900000003"));
    ASSERT_EQ(journal.messages("1002").size(), 1u);
    EXPECT_EQ(journal.messages("1002")[0].smsGbk, gbk("Your code is 7712"));
    EXPECT_TRUE(journal.messages("1003").empty());
    // A message that is not valid text in any encoding is still kept byte for byte.
    const std::optional<std::int64_t> raw = journal.add("1003", "", "13900000004", kNow);
    ASSERT_TRUE(raw);
    const std::string bytes = std::string("\x81\x00\xfe code 1234", 13);
    ASSERT_TRUE(journal.setReceived(*raw, "1234", kNow, bytes));
    ASSERT_EQ(journal.messages("1003").size(), 1u);
    EXPECT_EQ(journal.messages("1003")[0].smsGbk, bytes);
}

TEST(NumberJournal, AJournalWrittenBeforeMessagesWereKeptGainsTheirColumn)
{
    test::TempFolder folder;
    const std::string path = (folder / NumberJournal::kFileName).string();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(db,
                         "pragma journal_mode = wal;"
                         "create table numbers (id integer primary key autoincrement, project_id text "
                         "not null, project_name text not null, phone text not null, state text not null, "
                         "obtained_at integer not null, code text not null default '', received_at "
                         "integer not null default 0);"
                         "insert into numbers (project_id, project_name, phone, state, obtained_at, code, "
                         "received_at) values ('1001', '', '13900000001', 'received', 1760000000, "
                         "'583920', 1760000040), ('1001', '', '13900000002', 'waiting', 1760000000, '', 0);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    NumberJournal journal(folder.path().string(), support::fixedJournalSeconds);
    ASSERT_TRUE(journal.isOpen());
    const auto entries = byPhone(journal);
    ASSERT_EQ(entries.size(), 2u) << "the old entries stay";
    EXPECT_EQ(entries.at("13900000001").code, "583920");
    EXPECT_EQ(journal.entries(JournalState::Waiting).size(), 1u);
    EXPECT_TRUE(journal.messages("1001").empty()) << "an old entry has no message to try a rule on";
    ASSERT_TRUE(journal.setReceived(entries.at("13900000002").id, "7712", kNow, gbk("验证码7712")));
    ASSERT_EQ(journal.messages("1001").size(), 1u);
    EXPECT_EQ(journal.messages("1001")[0].smsGbk, gbk("验证码7712"));
    for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(file.path().filename().string().find(".broken-"), std::string::npos) << "not set aside";
    }
}

} // namespace
} // namespace orvane
