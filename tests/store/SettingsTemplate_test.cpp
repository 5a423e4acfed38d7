#include "store/SettingsTemplate.h"

#include "store/SqliteHandle.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using Rows = std::vector<SqliteRow>;

class SettingsTemplateTest : public testing::Test {
protected:
    Rows rows(const std::string& sql)
    {
        SqliteDatabase db(file.string(), SQLITE_OPEN_READONLY);
        EXPECT_TRUE(db.isOpen());
        return db.query(sql).value_or(Rows{{"query failed: " + sql}});
    }

    test::TempFolder folder;
    std::filesystem::path file = folder / "Ke.data";
};

TEST_F(SettingsTemplateTest, TablesAreDeclaredExactlyAsTheClientReadsThem)
{
    ASSERT_TRUE(writeSettingsTemplate(file));
    const Rows info = rows("select name, type, dflt_value, pk from pragma_table_info('user_info')");
    const Rows expectedInfo = {
        {"id", "INTEGER", "0", "1"},
        {"zh", "VARCHAR (64)", "", "0"},
        {"mm", "VARCHAR (64)", "", "0"},
        {"Preservation", "INTEGER (11)", "0", "0"},
        {"automatic", "INTEGER (11)", "0", "0"},
        {"takeCard", "INTEGER (11)", "0", "0"},
        {"copy_mobile", "INTEGER (11)", "1", "0"},
        {"clickcopylist", "INTEGER (11)", "0", "0"},
        {"copy_code", "INTEGER (11)", "1", "0"},
        {"playsound", "INTEGER (11)", "0", "0"},
        {"Highest", "INTEGER (11)", "0", "0"},
        {"interval", "INTEGER (11)", "8", "0"},
        {"overtime", "INTEGER (11)", "10", "0"},
        {"Refresh", "INTEGER (11)", "15", "0"},
        {"code_setup", "INTEGER (11)", "1", "0"},
        {"code_min", "INTEGER (11)", "4", "0"},
        {"code_max", "INTEGER (11)", "9", "0"},
    };
    EXPECT_EQ(info, expectedInfo);

    const Rows code = rows("select name, type, dflt_value, pk from pragma_table_info('user_code')");
    const Rows expectedCode = {
        {"id", "INTEGER", "", "1"},
        {"sid", "INTEGER (11)", "", "0"},
        {"front", "VARCHAR (64)", "", "0"},
        {"after", "VARCHAR (64)", "", "0"},
    };
    EXPECT_EQ(code, expectedCode);

    // Both keys count up through sqlite_sequence, and nothing else is in the file.
    EXPECT_EQ(rows("select type, name from sqlite_master order by name"),
              (Rows{{"table", "sqlite_sequence"}, {"table", "user_code"}, {"table", "user_info"}}));
    EXPECT_EQ(rows("select count(*) from sqlite_master where name in ('user_info', 'user_code') and "
                   "sql like '%PRIMARY KEY AUTOINCREMENT%'"),
              (Rows{{"2"}}));
}

TEST_F(SettingsTemplateTest, HoldsTheDefaultRowAndSequences)
{
    ASSERT_TRUE(writeSettingsTemplate(file));
    EXPECT_EQ(rows("select * from user_info"),
              (Rows{{"1", "", "", "0", "0", "1", "1", "1", "1", "0", "0", "8", "10", "15", "1", "4", "9"}}));
    EXPECT_EQ(rows("select typeof(zh), typeof(mm), typeof(interval) from user_info"),
              (Rows{{"text", "text", "integer"}}));
    EXPECT_EQ(rows("select name, seq from sqlite_sequence order by name"),
              (Rows{{"user_code", "3"}, {"user_info", "1"}}));
    EXPECT_EQ(rows("select count(*) from user_code"), (Rows{{"0"}}));
}

TEST_F(SettingsTemplateTest, FileLayoutIsUtf8RollbackJournalWithoutAutoVacuum)
{
    ASSERT_TRUE(writeSettingsTemplate(file));
    EXPECT_EQ(rows("PRAGMA page_size"), (Rows{{"4096"}}));
    EXPECT_EQ(rows("PRAGMA journal_mode"), (Rows{{"delete"}}));
    EXPECT_EQ(rows("PRAGMA auto_vacuum"), (Rows{{"0"}}));
    EXPECT_EQ(rows("PRAGMA encoding"), (Rows{{"UTF-8"}}));
    // Header bytes 18 and 19: file format 1 means rollback journal (2 would be WAL).
    const std::string header = test::readBytes(file).substr(0, 20);
    EXPECT_EQ(header[18], 1);
    EXPECT_EQ(header[19], 1);
}

TEST_F(SettingsTemplateTest, ReplacesWhatStoodThereAndLeavesNoTemporaryFile)
{
    test::writeBytes(file, "old contents");
    ASSERT_TRUE(writeSettingsTemplate(file));
    EXPECT_EQ(rows("select count(*) from user_info"), (Rows{{"1"}}));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"Ke.data"});
}

TEST_F(SettingsTemplateTest, MissingFolderFailsWithoutCreatingAnything)
{
    const std::filesystem::path missing = folder / "absent" / "Ke.data";
    EXPECT_FALSE(writeSettingsTemplate(missing));
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

} // namespace
} // namespace orvane
