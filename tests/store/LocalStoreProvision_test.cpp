// Opening, provisioning and mending the settings file.
#include "store/SettingsTemplate.h"
#include "store/StoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace orvane {
namespace {

using test::StoreTest;

std::vector<std::string> brokenCopies(const std::filesystem::path& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("Ke.data.broken-")) {
            found.push_back(name);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST_F(StoreTest, OpenNeverCreatesAFile)
{
    EXPECT_FALSE(store.open(file));
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(StoreTest, OpenSwitchesSynchronousWritingOff)
{
    ASSERT_TRUE(store.prepare());
    ASSERT_TRUE(store.open(file));
    EXPECT_TRUE(store.isOpen());
    EXPECT_EQ(store.query("PRAGMA synchronous"), (std::vector<Row>{{"0"}}));
}

TEST_F(StoreTest, MissingFileIsCreatedWithTheDefaults)
{
    ASSERT_TRUE(store.prepare());
    EXPECT_TRUE(store.isOpen());
    EXPECT_EQ(store.path(), file);
    const std::optional<Settings> settings = store.loadSettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->id, 1);
    EXPECT_EQ(settings->account, "");
    EXPECT_EQ(settings->password, "");
    EXPECT_FALSE(settings->autoLogin);
    EXPECT_EQ(settings->refreshSeconds, 15);
    EXPECT_EQ(settings->pollIntervalSeconds, 8);
    EXPECT_EQ(settings->timeoutMinutes, 10);
    EXPECT_TRUE(settings->takeCard);
    EXPECT_TRUE(settings->copyNumber);
    EXPECT_TRUE(settings->clickCopy);
    EXPECT_TRUE(settings->copyCode);
    EXPECT_FALSE(settings->playSound);
    EXPECT_FALSE(settings->alwaysOnTop);
    EXPECT_EQ(settings->extractionMode, ExtractionMode::Automatic);
    EXPECT_EQ(settings->codeMin, 4);
    EXPECT_EQ(settings->codeMax, 9);
    EXPECT_TRUE(brokenCopies(folder.path()).empty());
}

TEST_F(StoreTest, UsableFileIsKeptAsItIs)
{
    ASSERT_TRUE(store.prepare());
    ASSERT_TRUE(store.addRule("100", "a", "b"));
    LocalStore again(folder.path().string(), protector());
    ASSERT_TRUE(again.prepare());
    ASSERT_EQ(again.listRules().size(), 1u);
    EXPECT_EQ(again.listRules().front().sid, "100");
    EXPECT_TRUE(brokenCopies(folder.path()).empty());
}

TEST_F(StoreTest, UnusableFileIsSetAsideBeforeTheTemplateIsWritten)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const auto withSql = [](const std::vector<std::string>& statements) {
        return [statements](const std::string& path) {
            SqliteDatabase db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            for (const std::string& statement : statements) {
                ASSERT_TRUE(db.execute(statement)) << statement;
            }
        };
    };
    // The template with some of its tables replaced: the column count is right, the shape is not.
    const auto templateWith = [](const std::vector<std::string>& statements) {
        return [statements](const std::string& path) {
            ASSERT_TRUE(writeSettingsTemplate(path));
            SqliteDatabase db(path, SQLITE_OPEN_READWRITE);
            for (const std::string& statement : statements) {
                ASSERT_TRUE(db.execute(statement)) << statement;
            }
        };
    };
    const std::string endless = "with recursive r(x) as (select 1 union all select x + 1 from r) ";
    const Case cases[] = {
        {"garbage bytes",
         [](const std::string& path) {
             test::writeBytes(path, std::string(5000, 'x'));
         }},
        {"empty file",
         [](const std::string& path) {
             test::writeBytes(path, "");
         }},
        {"database of another program",
         withSql({"create table notes (text)", "insert into notes values ('keep')"})},
        {"user_info with other columns",
         withSql({"create table user_info (id integer primary key, zh text, mm text)",
                  "create table user_code (id integer primary key, sid, front, \"after\")",
                  "insert into user_info values (1, 'someone', 'pw')"})},
        {"rules table missing", templateWith({"drop table user_code"})},
        {"rules a view over an endless query",
         templateWith({"drop table user_code",
                       "create view user_code as " + endless + "select x, x, 'front', 'after' from r"})},
        {"preferences a view over an endless query",
         templateWith({"drop table user_info", "create view user_info as " + endless +
                                                   "select x + 1, '', '', 0, 0, 1, 1, 1, 1, 0, 0, 8, 10, 15, "
                                                   "1, 4, 9 from r"})},
        {"a trigger that inserts without end",
         templateWith({"create trigger grow after update on user_info begin insert into user_code (sid) " +
                       endless + "select x from r; end"})},
        {"preferences with a generated column",
         templateWith({"drop table user_info",
                       "create table user_info (id integer primary key, zh, mm, Preservation, automatic, "
                       "takeCard, copy_mobile, clickcopylist, copy_code, playsound, Highest, interval, "
                       "overtime, Refresh, code_setup, code_min, code_max as (code_min + 5))",
                       "insert into user_info values (1, '', '', 0, 0, 1, 1, 1, 1, 0, 0, 8, 10, 15, 1, 4)"})},
        {"rules with their columns in another order",
         templateWith({"drop table user_code", "create table user_code (id integer primary key, front, sid, "
                                               "\"after\")"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder here;
        const std::filesystem::path path = here / "Ke.data";
        c.make(path.string());
        const std::string original = test::readBytes(path);

        LocalStore mended(here.path().string(), protector());
        ASSERT_TRUE(mended.prepare());
        ASSERT_TRUE(mended.loadSettings());
        EXPECT_EQ(mended.loadSettings()->pollIntervalSeconds, 8);

        const std::vector<std::string> copies = brokenCopies(here.path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(test::readBytes(here / copies.front()), original);
    }
}

TEST_F(StoreTest, AFileWithExtraTablesAndIndexesIsStillOurs)
{
    ASSERT_TRUE(writeSettingsTemplate(file));
    {
        SqliteDatabase db(file, SQLITE_OPEN_READWRITE);
        ASSERT_TRUE(db.execute("create index rules_by_project on user_code (sid)"));
        ASSERT_TRUE(db.execute("create table notes (text)"));
        ASSERT_TRUE(db.execute("insert into user_code (sid, front, \"after\") values (9, 'a', 'b')"));
    }
    ASSERT_TRUE(store.prepare());
    EXPECT_TRUE(store.ruleExists("9"));
    EXPECT_TRUE(brokenCopies(folder.path()).empty());
}

TEST_F(StoreTest, QueriesAreBoundedInTimeAndSize)
{
    ASSERT_TRUE(store.prepare());
    // A statement that would never end is interrupted.
    EXPECT_TRUE(store
                    .query("with recursive r(x) as (select 1 union all select x + 1 from r) "
                           "select count(*) from r")
                    .empty());
    EXPECT_FALSE(store.execute("with recursive r(x) as (select 1 union all select x + 1 from r) "
                               "select count(*) from r"));
    // An answer of more rows than a settings file ever holds is refused.
    SqliteDatabase unbounded(file, SQLITE_OPEN_READWRITE);
    ASSERT_TRUE(
        unbounded.execute("insert into user_code (sid, front, \"after\") with recursive r(x) as "
                          "(select 1 union all select x + 1 from r limit 100001) select x, 'f', 'a' from r"));
    EXPECT_TRUE(store.listRules().empty());
    ASSERT_TRUE(unbounded.execute("delete from user_code where id > 100"));
    EXPECT_EQ(store.listRules().size(), 100u - 3u);
    // So is a value larger than any the client writes.
    EXPECT_FALSE(store.addRule("1", std::string(2 << 20, 'x'), "a"));
    // The store keeps working after each of them.
    EXPECT_TRUE(store.ruleExists("5"));
}

TEST_F(StoreTest, FileHeldByAnotherConnectionIsLeftAlone)
{
    ASSERT_TRUE(store.prepare());
    ASSERT_TRUE(store.addRule("7", "x", "y"));
    {
        SqliteDatabase other(file, SQLITE_OPEN_READWRITE);
        ASSERT_TRUE(other.execute("BEGIN EXCLUSIVE"));
        LocalStore second(folder.path().string(), protector());
        EXPECT_FALSE(second.prepare());
        EXPECT_FALSE(second.isOpen());
        EXPECT_TRUE(brokenCopies(folder.path()).empty());
        ASSERT_TRUE(other.execute("ROLLBACK"));
    }
    LocalStore third(folder.path().string(), protector());
    EXPECT_TRUE(third.prepare());
    EXPECT_TRUE(third.ruleExists("7"));
}

TEST_F(StoreTest, WritesReopenAClosedStore)
{
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(store.addRule("5", "a", "b"));
    EXPECT_TRUE(store.isOpen());
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(StoreTest, FailedPrepareLeavesTheStoreClosed)
{
    LocalStore nowhere((folder / "absent").string(), protector());
    EXPECT_FALSE(nowhere.prepare());
    EXPECT_FALSE(nowhere.isOpen());
    EXPECT_FALSE(nowhere.loadSettings());
    EXPECT_FALSE(nowhere.addRule("1", "a", "b"));
    EXPECT_TRUE(nowhere.listRules().empty());
}

TEST_F(StoreTest, QueryReadsNullAsEmptyAndNumbersAsDecimalText)
{
    ASSERT_TRUE(store.prepare());
    EXPECT_EQ(store.query("select NULL, 42, -7, 'x'"), (std::vector<Row>{{"", "42", "-7", "x"}}));
    EXPECT_TRUE(store.query("select * from user_code").empty());
}

TEST_F(StoreTest, FailedStatementsReportFailure)
{
    ASSERT_TRUE(store.prepare());
    EXPECT_FALSE(store.execute("update nowhere set x = 1"));
    EXPECT_FALSE(store.execute("delete from user_code where id = ?", {}));
    EXPECT_FALSE(store.execute("delete from user_code where id = ?", {"1", "2"}));
    EXPECT_TRUE(store.query("select * from nowhere").empty());
    EXPECT_TRUE(store.execute("delete from user_code where id = ?", {"1"}));
}

} // namespace
} // namespace orvane
