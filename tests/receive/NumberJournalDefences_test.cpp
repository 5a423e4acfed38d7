// The journal of numbers against what a disk and a file can do to it: a full disk, a lock held by
// another program and a read-only file leave it where it is, to be opened again later; a file
// that only claims to be a journal is set aside; readings stay bounded; and the file is the
// user's alone.
#include "receive/NumberJournal.h"
#include "store/SqliteHandle.h"
#include "support/FullDiskVfs.h"
#include "support/JournalClock.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvane {
namespace {

constexpr std::int64_t kNow = 1'760'000'000;

std::vector<std::string> setAside(const test::TempFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
        if (file.path().filename().string().find(".broken-") != std::string::npos) {
            names.push_back(file.path().filename().string());
        }
    }
    return names;
}

// A journal with four numbers waiting, closed again.
void journalWithFourWaiting(const test::TempFolder& folder)
{
    NumberJournal journal(folder.path().string(), support::fixedJournalSeconds);
    ASSERT_TRUE(journal.isOpen());
    for (const char* phone : {"13900000001", "13900000002", "13900000003", "13900000004"}) {
        ASSERT_TRUE(journal.add("1001", "", phone, kNow));
    }
}

mode_t modeOf(const std::filesystem::path& file)
{
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(NumberJournalDefences, AFullDiskLeavesTheJournalInPlaceAndItOpensOnceThereIsSpace)
{
    test::TempFolder folder;
    journalWithFourWaiting(folder);
    test::FullDiskVfs disk;
    disk.setFull(true);
    NumberJournal journal(folder.path().string(), support::fixedJournalSeconds);
    EXPECT_FALSE(journal.isOpen());
    EXPECT_GT(disk.refusals(), 0) << "the open needed space";
    EXPECT_FALSE(journal.add("1001", "", "13900000005", kNow));
    EXPECT_FALSE(journal.reopen()) << "still full";
    EXPECT_TRUE(setAside(folder).empty());
    EXPECT_TRUE(std::filesystem::exists(folder / NumberJournal::kFileName));

    disk.setFull(false);
    ASSERT_TRUE(journal.reopen());
    EXPECT_EQ(journal.entries(JournalState::Waiting).size(), 4u);
}

TEST(NumberJournalDefences, AJournalLockedByAnotherProgramIsLeftAlone)
{
    test::TempFolder folder;
    journalWithFourWaiting(folder);
    const std::string path = (folder / NumberJournal::kFileName).string();
    {
        SqliteDatabase other(path, SQLITE_OPEN_READWRITE);
        ASSERT_TRUE(other.execute("pragma locking_mode = exclusive"));
        ASSERT_TRUE(other.execute("begin exclusive"));
        ASSERT_TRUE(other.execute("insert into numbers (project_id, project_name, phone, state, "
                                  "obtained_at) values ('1001', '', '13900000009', 'waiting', 1)"));
        ASSERT_TRUE(other.execute("commit"));
        NumberJournal journal(folder.path().string(), support::fixedJournalSeconds);
        EXPECT_FALSE(journal.isOpen());
        EXPECT_TRUE(setAside(folder).empty());
    }
    NumberJournal journal(folder.path().string(), support::fixedJournalSeconds);
    ASSERT_TRUE(journal.isOpen());
    EXPECT_EQ(journal.entries(JournalState::Waiting).size(), 5u);
}

TEST(NumberJournalDefences, AJournalTheUserMayOnlyReadIsLeftAlone)
{
    test::TempFolder folder;
    journalWithFourWaiting(folder);
    const std::filesystem::path file = folder / NumberJournal::kFileName;
    // Someone else's file that the user may read, in a folder the user may write.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    const bool untouched = test::runUnprivileged(folder.path().string(), [&] {
        NumberJournal journal(folder.path().string(), support::fixedJournalSeconds);
        return !journal.isOpen() && setAside(folder).empty();
    });
    EXPECT_TRUE(untouched);
    NumberJournal journal(folder.path().string(), support::fixedJournalSeconds);
    ASSERT_TRUE(journal.isOpen());
    EXPECT_EQ(journal.entries(JournalState::Waiting).size(), 4u);
}

TEST(NumberJournalDefences, AFileThatOnlyClaimsToBeAJournalIsSetAside)
{
    const std::string columns = "id integer primary key autoincrement, project_id text not null, "
                                "project_name text not null, phone text not null, state text not null, "
                                "obtained_at integer not null, code text not null default '', "
                                "received_at integer not null default 0";
    struct Case {
        const char* what;
        std::vector<std::string> statements;
    };
    const std::vector<Case> cases = {
        {"a trigger that fills the disk on every insert",
         {"create table numbers (" + columns + ")", "create table filler (b blob)",
          "create trigger fill after insert on numbers begin insert into filler "
          "select zeroblob(1000000) from (with recursive n(i) as (select 1 union all select i + 1 "
          "from n where i < 100000) select i from n); end"}},
        {"a view that never ends",
         {"create view numbers as with recursive n(i) as (select 1 union all select i + 1 from n) "
          "select i as id, '' as project_id, '' as project_name, '' as phone, 'waiting' as state, "
          "0 as obtained_at, '' as code, 0 as received_at from n"}},
        {"a generated column",
         {"create table numbers (" + columns + ", extra text generated always as (phone || phone))"}},
        {"other columns", {"create table numbers (id integer primary key, phone text)"}},
        {"a database of something else", {"create table user_info (id integer primary key)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        {
            SqliteDatabase hostile((folder / NumberJournal::kFileName).string(),
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            for (const std::string& statement : c.statements) {
                ASSERT_TRUE(hostile.execute(statement)) << statement;
            }
        }
        NumberJournal journal(folder.path().string(), support::fixedJournalSeconds);
        ASSERT_TRUE(journal.isOpen());
        EXPECT_EQ(setAside(folder).size(), 1u);
        EXPECT_TRUE(journal.add("1001", "", "13900000001", kNow));
        EXPECT_EQ(journal.entries().size(), 1u);
        EXPECT_LT(std::filesystem::file_size(folder / NumberJournal::kFileName) +
                      std::filesystem::file_size(folder / "Orvane.journal-wal"),
                  1u << 20);
    }
}

TEST(NumberJournalDefences, AFifoInItsPlaceIsSetAsideWithoutWaitingForAWriter)
{
    test::TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / NumberJournal::kFileName).c_str(), 0600), 0);
    NumberJournal journal(folder.path().string(), support::fixedJournalSeconds);
    ASSERT_TRUE(journal.isOpen());
    EXPECT_EQ(setAside(folder).size(), 1u);
}

TEST(NumberJournalDefences, ANewerClientsAddedColumnIsKept)
{
    test::TempFolder folder;
    journalWithFourWaiting(folder);
    {
        SqliteDatabase newer((folder / NumberJournal::kFileName).string(), SQLITE_OPEN_READWRITE);
        ASSERT_TRUE(newer.execute("alter table numbers add column sms text not null default ''"));
    }
    NumberJournal journal(folder.path().string(), support::fixedJournalSeconds);
    ASSERT_TRUE(journal.isOpen());
    EXPECT_TRUE(setAside(folder).empty());
    EXPECT_EQ(journal.entries(JournalState::Waiting).size(), 4u);
}

TEST(NumberJournalDefences, ReadingsTakeTheNewestEntriesTheSqlSelects)
{
    test::TempFolder folder;
    {
        NumberJournal journal(folder.path().string(), support::fixedJournalSeconds);
        ASSERT_TRUE(journal.isOpen());
    }
    {
        // Many more entries than any reading returns: every third one still waiting.
        SqliteDatabase db((folder / NumberJournal::kFileName).string(), SQLITE_OPEN_READWRITE);
        ASSERT_TRUE(db.execute(
            "insert into numbers (project_id, project_name, phone, state, obtained_at) "
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3600) "
            "select '1001', '', 13900000000 + i, case i % 3 when 0 then 'waiting' else 'received' end, "
            "1760000000 + i from n"));
    }
    NumberJournal journal(folder.path().string(), support::fixedJournalSeconds);
    const std::vector<JournalEntry> waiting = journal.waiting();
    ASSERT_EQ(waiting.size(), 1000u);
    EXPECT_EQ(waiting.front().phone, "13900000603") << "the newest thousand of 1200";
    EXPECT_EQ(waiting.back().phone, "13900003600");
    for (const JournalEntry& entry : waiting) {
        EXPECT_EQ(entry.state, JournalState::Waiting);
    }
    const std::vector<JournalEntry> newest = journal.entries(std::nullopt, 10);
    ASSERT_EQ(newest.size(), 10u);
    EXPECT_EQ(newest.front().phone, "13900003591");
    EXPECT_EQ(newest.back().phone, "13900003600");

    SqliteDatabase db((folder / NumberJournal::kFileName).string(), SQLITE_OPEN_READONLY);
    const auto plan = db.query("explain query plan select id from numbers where state = 'waiting' "
                               "order by obtained_at desc, id desc");
    ASSERT_TRUE(plan);
    ASSERT_FALSE(plan->empty());
    EXPECT_NE(plan->back().back().find("numbers_by_state"), std::string::npos) << plan->back().back();
}

TEST(NumberJournalDefences, TheJournalAndItsWalAreTheUsersAlone)
{
    test::TempFolder folder;
    ::umask(022);
    const std::filesystem::path file = folder / NumberJournal::kFileName;
    {
        NumberJournal journal(folder.path().string(), support::fixedJournalSeconds);
        ASSERT_TRUE(journal.add("1001", "", "13900000001", kNow));
        for (const char* name : {"Orvane.journal", "Orvane.journal-wal", "Orvane.journal-shm"}) {
            EXPECT_EQ(modeOf(folder / name), 0600u) << name;
        }
    }
    // A journal an older client left readable by all is narrowed when opened.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    NumberJournal journal(folder.path().string(), support::fixedJournalSeconds);
    ASSERT_TRUE(journal.isOpen());
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(folder / "Orvane.journal-wal"), 0600u);
}

} // namespace
} // namespace orvane
