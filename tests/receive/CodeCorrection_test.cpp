// Correcting a received code: the code in the user's selection, the rule derived from it, and the
// rule tried on the messages of a journal in a temporary folder before it is saved to the store.
#include "receive/CodeCorrection.h"

#include "platform/SecretProtector.h"
#include "receive/CodeExtraction.h"
#include "support/JournalClock.h"
#include "support/ScriptedPlatform.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::gbk;

constexpr std::int64_t kNow = 1'760'000'000;

TEST(CodeCorrection, TheSelectionGivesItsLettersAndDigits)
{
    struct Case {
        const char* selection;
        std::optional<std::string> code;
    };
    const std::vector<Case> cases = {
        {"583920", "583920"},     {"4829 13", "482913"},    {" 8 8 2 1 5 3 ", "882153"},
        {"K7m2Q9", "K7m2Q9"},     {"", std::nullopt},       {"   ", std::nullopt},
        {"5839，", std::nullopt}, {"验证码", std::nullopt}, {"12-34", std::nullopt},
        {"a\tb", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(selectedCode(gbk(c.selection)), c.code) << c.selection;
    }
}

TEST(CodeCorrection, TheRuleIsDerivedAsTheRuleEditorDerivesIt)
{
    struct Case {
        const char* sms;
        const char* code;
        const char* before;
        const char* after;
        bool savable;
    };
    const std::vector<Case> cases = {
        {"【淘金商城】您于2024-03-15申请登录，验证码为583920，10分钟内有效。", "583920",
         "【淘金商城】您于2024-03-15申请登录，验证码为", "，", true},
        // Spaces go before the code is looked for, in the SMS as in the selection.
        {"【淘金商城】验证码是 4829 13，请勿泄露", "482913", "【淘金商城】验证码是", "，", true},
        {"Your code is AB12CD for login", "AB12CD", "Yourcodeis", "fo", true},
        // At the very end the code leaves no after marker: only the row is corrected.
        {"【中国移动】您本月已消费58.60元。验证码：5530", "5530", "【中国移动】您本月已消费58.60元。验证码：",
         "", false},
        // At the very start no before marker.
        {"583920是您的验证码", "583920", "", "是", false},
    };
    for (const Case& c : cases) {
        const CorrectedRule rule = correctedRule(gbk(c.sms), c.code);
        EXPECT_EQ(rule.code, c.code);
        EXPECT_EQ(rule.markers.before, gbk(c.before)) << c.sms;
        EXPECT_EQ(rule.markers.after, gbk(c.after)) << c.sms;
        EXPECT_EQ(rule.savable, c.savable) << c.sms;
        if (rule.savable) {
            // The rule cuts the chosen code out of its own SMS.
            std::string message = gbk(c.sms);
            EXPECT_EQ(
                extractCode(ExtractionMode::Manual, rulesWith({}, "1001", rule.markers), "1001", message)
                    .code,
                c.code);
        }
    }
}

TEST(CodeCorrection, ModesThatReadNoRulesTryTheRuleAsSmartExtractionWould)
{
    EXPECT_EQ(modeUsingRules(ExtractionMode::Manual), ExtractionMode::Manual);
    EXPECT_EQ(modeUsingRules(ExtractionMode::Smart), ExtractionMode::Smart);
    EXPECT_EQ(modeUsingRules(ExtractionMode::Automatic), ExtractionMode::Smart);
    EXPECT_EQ(modeUsingRules(ExtractionMode::None), ExtractionMode::Smart);

    const std::vector<CodeRule> rules = {
        {"4", "1001", "a", "b"}, {"5", "1002", "c", "d"}, {"6", "1001", "e", "f"}};
    const std::vector<CodeRule> replaced = rulesWith(rules, "1001", {"x", "y"});
    ASSERT_EQ(replaced.size(), 2u);
    EXPECT_EQ(replaced[0].sid, "1001");
    EXPECT_EQ(replaced[0].front, "x");
    EXPECT_EQ(replaced[0].after, "y");
    EXPECT_EQ(replaced[1].id, "5");
}

class ReplayTest : public testing::Test {
protected:
    void received(const char* project, const char* phone, const char* smsUtf8, const char* code)
    {
        const std::optional<std::int64_t> id = journal.add(project, "", phone, kNow);
        ASSERT_TRUE(id);
        ASSERT_TRUE(journal.setReceived(*id, gbk(code), kNow + 30, gbk(smsUtf8)));
    }

    test::TempFolder folder;
    NumberJournal journal{folder.path().string(), support::fixedJournalSeconds};
};

TEST_F(ReplayTest, TheRuleIsTriedOnEveryMessageOfTheProjectTheJournalHolds)
{
    // Project 1001 sends the same text with the login date in it; 1002 is another project.
    received("1001", "13900000001", "【淘金商城】您于2024-03-15申请登录，验证码为583920，10分钟内有效。",
             "2024");
    received("1001", "13900000002", "【淘金商城】您于2024-03-15申请登录，验证码为771204，10分钟内有效。",
             "2024");
    received("1001", "13900000003", "【淘金商城】您于2024-04-02申请登录，验证码为330716，10分钟内有效。",
             "2024");
    received("1001", "13900000004", "【淘金商城】验证码4411，用于找回密码。", "4411");
    received("1002", "13900000005", "【淘金商城】您于2024-03-15申请登录，验证码为111111，10分钟内有效。",
             "2024");
    journal.add("1001", "", "13900000006", kNow); // still waiting: no message

    const std::vector<JournalMessage> messages = journal.messages("1001");
    ASSERT_EQ(messages.size(), 4u);
    const CorrectedRule rule = correctedRule(messages[0].smsGbk, "583920");
    ASSERT_TRUE(rule.savable);

    struct Expected {
        ExtractionMode mode;
        std::vector<const char*> today;
        std::vector<const char*> withRule;
        std::size_t changed;
        const char* summary;
    };
    const std::vector<Expected> cases = {
        // Automatic: today the date; with the rule, the rule where it cuts and the heuristics elsewhere.
        {ExtractionMode::Automatic,
         {"2024", "2024", "2024", "4411"},
         {"583920", "771204", "330716", "4411"},
         3,
         "4 条短信中 3 条结果改变"},
        // 智能提取 finds them already: the rule changes nothing.
        {ExtractionMode::Smart,
         {"583920", "771204", "330716", "4411"},
         {"583920", "771204", "330716", "4411"},
         0,
         "4 条短信中 0 条结果改变"},
        // Manual without a rule for the project finds nothing; with it only the same date is cut.
        {ExtractionMode::Manual,
         {"", "", "", ""},
         {"583920", "771204", "", ""},
         2,
         "4 条短信中 2 条结果改变"},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const std::vector<PreparedMessage> prepared = prepareReplay(messages, c.mode, {}, "1001");
        const RuleReplay replay = replayRule(prepared, c.mode, rule.markers);
        ASSERT_EQ(replay.messages.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(replay.messages[i].prepared->codeToday, gbk(c.today[i])) << i;
            EXPECT_EQ(replay.messages[i].codeWithRule, gbk(c.withRule[i])) << i;
            EXPECT_EQ(replay.messages[i].changed, c.today[i] != std::string_view(c.withRule[i])) << i;
            EXPECT_EQ(replay.messages[i].prepared->message.phone, "1390000000" + std::to_string(i + 1));
        }
        EXPECT_EQ(replay.changed, c.changed);
        EXPECT_EQ(gbkToUtf8(replaySummary(replay)), c.summary);
    }
}

TEST_F(ReplayTest, TodaysCodesFollowTheRulesInUseAndTheNewRuleReplacesTheProjects)
{
    received("1001", "13900000001", "【淘金商城】验证码为583920，10分钟内有效。", "");
    received("1001", "13900000002", "【淘金商城】验证码为771204。", "");
    // The old rule cuts up to the full stop; the new one up to the comma.
    const std::vector<CodeRule> rules = {{"4", "1001", gbk("【淘金商城】验证码为"), gbk("。")},
                                         {"5", "1002", gbk("码"), gbk("，")}};
    const std::vector<PreparedMessage> prepared =
        prepareReplay(journal.messages("1001"), ExtractionMode::Manual, rules, "1001");
    ASSERT_EQ(prepared.size(), 2u);
    EXPECT_EQ(prepared[0].codeToday, gbk("583920，10分钟内有效"));
    EXPECT_EQ(prepared[1].codeToday, "771204");
    const RuleReplay replay =
        replayRule(prepared, ExtractionMode::Manual, {gbk("【淘金商城】验证码为"), gbk("，")});
    EXPECT_EQ(replay.messages[0].codeWithRule, "583920");
    EXPECT_EQ(replay.messages[1].codeWithRule, "") << "the manual mode has no fallback";
    EXPECT_EQ(replay.changed, 2u);
    EXPECT_TRUE(journal.messages("1003").empty());
    EXPECT_EQ(gbkToUtf8(replaySummary(replayRule({}, ExtractionMode::Smart, {"a", "b"}))),
              "0 条短信中 0 条结果改变");
}

TEST(CodeCorrection, ARecordsProjectIsTheNewestOfItsNumberAndName)
{
    const std::vector<JournalEntry> entries = {
        {1, "1001", gbk("淘金商城"), "13900000001"},
        {2, "1002", gbk("某某科技"), "13900000001"},
        {3, "1003", "", "13900000002"},
        {4, "1004", gbk("淘金商城"), "13900000003"},
    };
    EXPECT_EQ(projectOfNumber(entries, "13900000001", gbk("淘金商城")), "1001");
    EXPECT_EQ(projectOfNumber(entries, "13900000001", gbk("别的项目")), "1002") << "the newest of the number";
    EXPECT_EQ(projectOfNumber(entries, "13900000001", ""), "1002");
    EXPECT_EQ(projectOfNumber(entries, "13900000002", gbk("淘金商城")), "1003");
    EXPECT_EQ(projectOfNumber(entries, "13900000009", gbk("淘金商城")), std::nullopt);
}

TEST(CodeCorrection, TheCorrectedSmsIsTriedWhenTheJournalLacksIt)
{
    const std::vector<JournalMessage> journaled = {{1, "13900000001", "", "a 1234"}};
    EXPECT_EQ(withMessage(journaled, "a 1234").size(), 1u);
    const std::vector<JournalMessage> added = withMessage(journaled, "b 5678");
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[1].smsGbk, "b 5678");
    EXPECT_EQ(withMessage({}, "").size(), 0u);
}

TEST(CodeCorrection, AProjectHasARuleWhenOneOfTheRulesIsItsOwn)
{
    const std::vector<CodeRule> rules = {{"4", "1001", "old", "rule"}, {"5", "1002", gbk("码"), gbk("，")}};
    EXPECT_TRUE(hasRuleFor(rules, "1001"));
    EXPECT_TRUE(hasRuleFor(rules, "1002"));
    EXPECT_FALSE(hasRuleFor(rules, "1003"));
    EXPECT_FALSE(hasRuleFor({}, "1001"));
}

} // namespace
} // namespace orvane
