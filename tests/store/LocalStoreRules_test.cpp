// The per-project code-extraction rules.
#include "store/StoreFixture.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

class RulesTest : public test::StoreTest {
protected:
    void SetUp() override { ASSERT_TRUE(store.prepare()); }

    std::vector<std::string> ids()
    {
        std::vector<std::string> found;
        for (const CodeRule& rule : store.listRules()) {
            found.push_back(rule.id);
        }
        return found;
    }
};

TEST_F(RulesTest, NewFileNumbersRulesFromFourAndNeverReusesAnId)
{
    ASSERT_TRUE(store.addRule("1001", "code:", "."));
    EXPECT_EQ(ids(), std::vector<std::string>{"4"});
    ASSERT_TRUE(store.deleteRule("4"));
    EXPECT_TRUE(ids().empty());
    ASSERT_TRUE(store.addRule("1002", "code:", "."));
    EXPECT_EQ(ids(), std::vector<std::string>{"5"});
}

TEST_F(RulesTest, RuleIsListedWithAllItsFields)
{
    ASSERT_TRUE(store.addRule("1001", "is ", ","));
    ASSERT_TRUE(store.addRule("1002", "", ""));
    const std::vector<CodeRule> rules = store.listRules();
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].id, "4");
    EXPECT_EQ(rules[0].sid, "1001");
    EXPECT_EQ(rules[0].front, "is ");
    EXPECT_EQ(rules[0].after, ",");
    EXPECT_EQ(rules[1].sid, "1002");
    EXPECT_EQ(rules[1].front, "");
}

TEST_F(RulesTest, DeletingAnUnknownIdChangesNothing)
{
    ASSERT_TRUE(store.addRule("1001", "a", "b"));
    EXPECT_TRUE(store.deleteRule("99"));
    EXPECT_TRUE(store.deleteRule("4 or 1=1"));
    EXPECT_EQ(ids(), std::vector<std::string>{"4"});
}

TEST_F(RulesTest, TextsWithQuotesAndChineseRoundTrip)
{
    const std::string front = test::kGbkCode + "'\"; drop table user_code; --";
    const std::string after = "')";
    ASSERT_TRUE(store.addRule("1001", front, after));
    const std::vector<CodeRule> rules = store.listRules();
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].front, front);
    EXPECT_EQ(rules[0].after, after);

    SqliteDatabase raw(file, SQLITE_OPEN_READONLY);
    const auto stored = raw.query("select front from user_code");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->front().front(), test::kUtf8Code + "'\"; drop table user_code; --");
}

TEST_F(RulesTest, RuleExistsLooksAtTheProjectId)
{
    ASSERT_TRUE(store.addRule("1001", "a", "b"));
    EXPECT_TRUE(store.ruleExists("1001"));
    EXPECT_FALSE(store.ruleExists("1002"));
    EXPECT_FALSE(store.ruleExists("1001' or '1'='1"));
    ASSERT_TRUE(store.deleteRule("4"));
    EXPECT_FALSE(store.ruleExists("1001"));
}

} // namespace
} // namespace orvane
