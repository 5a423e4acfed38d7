// Cutting the code out of a message, automatically and by rule, and deriving a rule's markers.
#include "receive/CodeExtraction.h"

#include "store/CodeMarkers.h"
#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::gbk;

struct ExtractionCase {
    const char* message;
    bool found;
    const char* code;
    const char* cleaned; // the message afterwards
};

void expectExtraction(ExtractionMode mode, const std::vector<CodeRule>& rules, const ExtractionCase& c)
{
    std::string message = gbk(c.message);
    const ExtractedCode result = extractCode(mode, rules, "1001", message);
    EXPECT_EQ(result.found, c.found) << c.message;
    EXPECT_EQ(result.code, gbk(c.code)) << c.message;
    EXPECT_EQ(message, gbk(c.cleaned)) << c.message;
}

TEST(ExtractCode, AutomaticTakesTheFirstFourToNineDigitsBetweenNonDigits)
{
    const std::vector<ExtractionCase> cases = {
        {"您的验证码是123456，请勿泄露", true, "123456", "您的验证码是123456，请勿泄露"},
        {"123456是您的验证码", false, "", "123456是您的验证码"},
        {"您的验证码是123456", false, "", "您的验证码是123456"},
        {"验证码1234 56，请查收", true, "123456", "验证码123456，请查收"},
        {"客服13800138000，验证码8841。", true, "8841", "客服13800138000，验证码8841。"},
        {"验证码123，有效", false, "", "验证码123，有效"},
        {"码:1234和5678。", true, "1234", "码:1234和5678。"},
        {"x123456789y", true, "123456789", "x123456789y"},
        {"x1234567890y", false, "", "x1234567890y"},
        {"Your code is 4321. Bye", true, "4321", "Yourcodeis4321.Bye"},
        {"", false, "", ""},
    };
    for (const ExtractionCase& c : cases) {
        expectExtraction(ExtractionMode::Automatic, {}, c);
    }
}

TEST(ExtractCode, AutomaticTakesOnlyCodesWithinTheSettingsLengths)
{
    struct Case {
        CodeLengths lengths;
        const char* message;
        const char* code;
    };
    const std::vector<Case> cases = {
        {{6, 6}, "码1234，另一个码567890。", "567890"},
        {{6, 6}, "码12345，或1234567。", ""},
        {{3, 3}, "验证码123，有效", "123"},
        {{4, 12}, "x1234567890y", "1234567890"},
        {{11, 11}, "客服13800138000，验证码8841。", "13800138000"},
        {{1, 20}, "a5b", "5"},
        {{4, 9}, "x1234567890y", ""},
    };
    for (const Case& c : cases) {
        // Each case twice: a pattern compiled for other lengths is not used again.
        for (int round = 0; round < 2; ++round) {
            std::string message = gbk(c.message);
            const ExtractedCode result =
                extractCode(ExtractionMode::Automatic, {}, "1001", message, c.lengths);
            EXPECT_EQ(result.code, gbk(c.code))
                << c.message << " " << c.lengths.shortest << "-" << c.lengths.longest;
            EXPECT_EQ(automaticCode(gbk(c.message), c.lengths), gbk(c.code)) << c.message;
        }
    }
    // The smart heuristics' digit codes are bounded too; a taught rule's cut and a letter-digit
    // code are not.
    std::string smart = gbk("您的验证码为12345，请勿泄露");
    EXPECT_EQ(extractCode(ExtractionMode::Smart, {}, "1001", smart, {6, 6}).code, "");
    smart = gbk("您的验证码为123456，请勿泄露");
    EXPECT_EQ(extractCode(ExtractionMode::Smart, {}, "1001", smart, {6, 6}).code, "123456");
    smart = gbk("Your code is AB12CD, thanks");
    EXPECT_EQ(extractCode(ExtractionMode::Smart, {}, "1001", smart, {6, 6}).code, "AB12CD");
    const std::vector<CodeRule> rules = {{"1", "1001", gbk("码为"), gbk("，")}};
    smart = gbk("您的验证码为12345，请勿泄露");
    EXPECT_EQ(extractCode(ExtractionMode::Smart, rules, "1001", smart, {6, 6}).code, "12345");
    // Without lengths, the automatic pattern's own 4 to 9.
    EXPECT_EQ(automaticCode(gbk("码12345678901，或123。")), "");
}

TEST(ExtractCode, ManualCutsBetweenTheProjectsMarkers)
{
    const std::vector<CodeRule> rules = {
        {"4", "1002", gbk("码"), gbk("。")},
        {"5", "1001", gbk("验证码是"), gbk("，")},
        {"6", "1001", "never", "used"},
    };
    const std::vector<ExtractionCase> cases = {
        {"您的验证码是8841，5分钟内有效", true, "8841", "您的验证码是8841，5分钟内有效"},
        {"您的验证码是 88 41 ，5分钟", true, "8841", "您的验证码是8841，5分钟"},
        {"您的验证码是8841。5分钟内有效", true, "", "您的验证码是8841。5分钟内有效"},
        {"，您的验证码8841，", true, "", "，您的验证码8841，"},
        {"验证码是，", true, "", "验证码是，"},
    };
    for (const ExtractionCase& c : cases) {
        expectExtraction(ExtractionMode::Manual, rules, c);
    }

    std::string message = gbk("您的验证码是8841，5分钟内有效");
    EXPECT_FALSE(extractCode(ExtractionMode::Manual, rules, "2001", message).found);
    EXPECT_FALSE(extractCode(ExtractionMode::Manual, rules, "100", message).found);
}

TEST(ExtractCode, QuoteNameInAMarkerStandsForADoubleQuote)
{
    const std::vector<CodeRule> rules = {{"4", "1001", gbk("code #引号"), gbk("#引号")}};
    std::string message = "your code \"A1b2\" ok";
    const ExtractedCode result = extractCode(ExtractionMode::Manual, rules, "1001", message);
    EXPECT_TRUE(result.found);
    // The message has lost its spaces, so the marker "code \"" no longer occurs in it.
    EXPECT_EQ(result.code, "");

    const std::vector<CodeRule> tight = {{"4", "1001", gbk("code#引号"), gbk("#引号")}};
    message = "yourcode\"A1b2\"ok";
    EXPECT_EQ(extractCode(ExtractionMode::Manual, tight, "1001", message).code, "A1b2");
    EXPECT_EQ(ruleMarkerText(gbk("#引号x#引号")), "\"x\"");
}

TEST(ExtractCode, SmartCutsByTheProjectsRuleFirstAndReadsTheMessageBeforeItsSpacesGo)
{
    const std::vector<CodeRule> rules = {
        {"4", "1002", gbk("码"), gbk("。")},
        {"5", "1001", gbk("验证码是"), gbk("，")},
    };
    const std::vector<ExtractionCase> cases = {
        // The rule cuts, on the text without spaces.
        {"您的验证码是8841，5分钟内有效", true, "8841", "您的验证码是8841，5分钟内有效"},
        {"【某站】验证码是 AB 12，请勿泄露", true, "AB12", "【某站】验证码是AB12，请勿泄露"},
        // The rule cuts even where the heuristics would take another number: it was taught.
        {"订单5566的验证码是2024年新版，", true, "2024年新版", "订单5566的验证码是2024年新版，"},
        // The rule cuts nothing: the heuristics skip the date the automatic pattern takes.
        {"您于2024-03-15申请注册，验证码为583920，10分钟内有效", true, "583920",
         "您于2024-03-15申请注册，验证码为583920，10分钟内有效"},
        // The spaces still separate the words when the code is found, and go afterwards.
        {"Your code is AB12CD for login", true, "AB12CD", "YourcodeisAB12CDforlogin"},
        {"没有验证码", false, "", "没有验证码"},
    };
    for (const ExtractionCase& c : cases) {
        expectExtraction(ExtractionMode::Smart, rules, c);
    }
    // Another project's rule is not tried.
    std::string message = gbk("验证码码7712。请查收");
    EXPECT_EQ(extractCode(ExtractionMode::Smart, rules, "1003", message).code, "7712");
    message = gbk("验证码码7712。请查收");
    EXPECT_EQ(extractCode(ExtractionMode::Smart, rules, "1002", message).code, gbk("码7712"));
}

TEST(ExtractCode, NoModeFindsNothingButStillRemovesSpaces)
{
    std::string message = gbk("验证码 123456 。");
    EXPECT_FALSE(extractCode(ExtractionMode::None, {}, "1001", message).found);
    EXPECT_EQ(message, gbk("验证码123456。"));
}

TEST(CodeMarkers, CandidatesAreEveryDigitRunOfTheTypedText)
{
    struct Case {
        const char* sms;
        std::vector<std::string> candidates;
    };
    const std::vector<Case> cases = {
        {"【某站】验证码123456，有效期5分钟", {"123456"}},
        {"订单8823已确认，验证码4711", {"8823", "4711"}},
        {"码 1234 56", {"1234"}},
        {"1111和1111", {"1111", "1111"}},
        {"12345678901", {"123456789"}},
        {"没有数字", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codeCandidates(gbk(c.sms)), c.candidates) << c.sms;
    }
}

TEST(CodeMarkers, DerivationTakesTheTextBeforeAndTheTwoBytesAfter)
{
    struct Case {
        const char* sms;
        const char* code;
        const char* before;
        const char* after;
    };
    const std::vector<Case> cases = {
        {"【某站】验证码123456，有效期5分钟", "123456", "【某站】验证码", "，"},
        {"您的 验证码是8841，5分钟内有效", "8841", "您的验证码是", "，"},
        {"code=4711;ok", "4711", "code=", ";o"},
        {"code=4711!", "4711", "code=", "!"},
        {"验证码4711", "4711", "验证码", ""},
        {"4711是验证码", "4711", "", "是"},
        // One single-byte character and half of a double-byte one: the half is dropped.
        {"code4711.验证", "4711", "code", "."},
        // "?" never ends up in a marker.
        {"code4711?!", "4711", "code", "!"},
        // An empty code gives nothing to cut by.
        {"没有数字", "", "", ""},
    };
    for (const Case& c : cases) {
        const CodeMarkers markers = deriveMarkers(gbk(c.sms), gbk(c.code));
        EXPECT_EQ(markers.before, gbk(c.before)) << c.sms;
        EXPECT_EQ(markers.after, gbk(c.after)) << c.sms;
    }
}

TEST(CodeMarkers, DerivedMarkersCutTheSameCodeAgain)
{
    const std::string sms = gbk("【某站】验证码 123456，有效期5分钟");
    const CodeMarkers markers = deriveMarkers(sms, "123456");
    std::string message = gbk("【某站】验证码 987654，有效期5分钟");
    EXPECT_EQ(
        extractCode(ExtractionMode::Manual, {{"4", "1001", markers.before, markers.after}}, "1001", message)
            .code,
        "987654");
}

TEST(CodeMarkers, OnlyAnOfferedCodeDerivesMarkers)
{
    const std::string sms = gbk("【某站】验证码123456，有效期5分钟");
    const std::vector<std::string> candidates = codeCandidates(sms);
    const CodeMarkers chosen = markersForChoice(sms, "123456", candidates);
    EXPECT_EQ(chosen.before, gbk("【某站】验证码"));
    const CodeMarkers typed = markersForChoice(sms, "12345", candidates);
    EXPECT_EQ(typed.before, "#");
    EXPECT_EQ(typed.after, "#");
}

} // namespace
} // namespace orvane
