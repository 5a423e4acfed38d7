// The public dockings' logic: list rows, the page box's steps, the signature, the markup rule and
// the user price, the project search, and the checks and answers of a docking request.
#include "dockings/PublicDockings.h"

#include "protocol/PlatformConfig.h"
#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

Money yuan(const std::string& text)
{
    return parseMoney(text).value();
}

// A "?s=getxp" answer carrying the rule's four texts (and a fifth piece, so that an empty
// threshold is a piece of its own).
std::string markupAnswer(const std::vector<std::string>& texts)
{
    std::string answer = "1";
    for (const std::string& text : texts) {
        answer += "</br>" + text;
    }
    return answer + "</br>end";
}

using test::gbk;
using test::PlatformCall;
using test::ScriptedPlatform;

// Salt, offset and length. The digests in KnownAnswers hold for exactly these values, so changing
// one here means working those out again.
const SignatureRule kRule{"Qm7rTz2LxW9bKp4N", 5, 12};

// Fixed digests pin the algorithm, which a comparison with a second computed value could not do.
// Between them the cases vary the base, the account and the rule. All results have 32 hex digits,
// also under a rule of length 12, so offset and length do not cut the finished signature. The
// account goes in as GBK bytes.
TEST(PublicSignature, KnownAnswers)
{
    struct Case {
        SignatureRule rule;
        std::string base;
        std::string account;
        std::string signature;
    };
    const std::vector<Case> cases = {
        {kRule, "http://127.0.0.1:8080/api/", "demo01", "4f6b536cfc0ac7db463f52ca0c849ab6"},
        // A login that moved the account base moves the signature.
        {kRule, "http://localhost:8080/api/", "demo01", "597e1eb209010aedb8220b13efe3f926"},
        {kRule, "http://127.0.0.1:8080/api/", gbk("用户一"), "4ac003e6a4e93e7759bcca64f6afbb55"},
        {{"Qm7rTz2LxW9bKp4N", 0, 32},
         "http://127.0.0.1:8080/api/",
         "demo01",
         "08f3e1d2a0be31e40c8edfd51a785a0f"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(publicSignature(c.rule, c.base, c.account), c.signature) << c.base;
    }
}

TEST(PublicSignature, RuleComesFromTheConfiguration)
{
    PlatformConfig config = builtInPlatformConfig();
    config.publicSignatureSalt = "AbCdEfGh12345678";
    // The configuration keeps both numbers as text, and signatureRuleOf turns them into numbers.
    config.publicSignatureOffset = "7";
    config.publicSignatureLength = "9";
    const SignatureRule rule = signatureRuleOf(config);
    EXPECT_EQ(rule.salt, "AbCdEfGh12345678");
    EXPECT_EQ(rule.offset, 7u);
    EXPECT_EQ(rule.length, 9u);
}

TEST(PublicList, RowsNeedSixFieldsAndAnEmptyAnswerIsEmpty)
{
    const std::string six = "1001</td></td>" + gbk("淘金商城") +
                            "</td></td>1001-PUB01</td></td>0.30</td></td>" + gbk("正常供卡") +
                            "</td></td>2024-03-15 14:05:33";
    const std::string five = "1002</td></td>b</td></td>1002-PUB02</td></td>0.40</td></td>s";
    const PublicPage page = parsePublicList(five + "</br></br>" + six);
    EXPECT_FALSE(page.empty);
    ASSERT_EQ(page.rows.size(), 1u);
    EXPECT_EQ(page.rows[0].code, "1001-PUB01");
    EXPECT_EQ(page.rows[0].created, "2024-03-15 14:05:33");

    EXPECT_TRUE(page.succeeded());

    // Text without one row is not a page of the list: a failure, and the list keeps its rows.
    const PublicPage onlyShort = parsePublicList(five);
    EXPECT_FALSE(onlyShort.empty);
    EXPECT_TRUE(onlyShort.rows.empty());
    EXPECT_EQ(onlyShort.kind, OutcomeKind::Malformed);
    ASSERT_TRUE(onlyShort.message);
    EXPECT_EQ(onlyShort.message->text, gbk("服务器返回的内容无法识别，请稍后重试"));
    EXPECT_EQ(parsePublicList("((((((((<html>").kind, OutcomeKind::Malformed);
    EXPECT_TRUE(parsePublicList("").empty);
    EXPECT_TRUE(parsePublicList("").succeeded());
}

TEST(PublicList, SendsTheProjectIdAsUtf8EscapesOnlyWhenGiven)
{
    // An empty answer is enough, as only the recorded calls are looked at.
    ScriptedPlatform platform([](const PlatformCall&) { return ""; });
    requestPublicList(platform.client(), "10 01", "3");
    requestPublicList(platform.client(), "", "1");
    const std::vector<PlatformCall> calls = platform.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].names(), (std::vector<std::string>{"u", "xmid", "zh", "mm", "key", "page"}));
    // Each byte is escaped, digits included: 1 becomes %31, 0 becomes %30 and the blank %20. The
    // raw pair is read here so that the escapes themselves can be seen.
    EXPECT_EQ(calls[0].pairs[1].second, "%31%30%20%30%31");
    EXPECT_EQ(calls[0].value("page"), "3");
    // Without a project the xmid pair is left out entirely, not sent with an empty value.
    EXPECT_EQ(calls[1].names(), (std::vector<std::string>{"u", "zh", "mm", "key", "page"}));
    EXPECT_EQ(calls[1].name, "vip1");
}

TEST(PublicList, PagingSteps)
{
    struct Case {
        std::string page;
        std::optional<std::string> previous;
        std::optional<std::string> next;
        std::string afterEmpty;
    };
    const std::vector<Case> cases = {
        {"1", std::nullopt, "2", "1"},     {"3", "2", "4", "2"},          {"4", "3", "5", "3"},
        {"abc", std::nullopt, "1", "abc"}, {"0", std::nullopt, "1", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const PublicPageStep previous = previousPublicPage(c.page);
        EXPECT_EQ(previous.page, c.previous);
        EXPECT_EQ(previous.refusal.has_value(), !c.previous.has_value());
        EXPECT_EQ(nextPublicPage(c.page).page, c.next);
        EXPECT_EQ(pageAfterEmptyAnswer(c.page), c.afterEmpty);
    }
    EXPECT_EQ(previousPublicPage("1").refusal, UserMessage{gbk("已经在第一页了无法翻页了！")});
    EXPECT_FALSE(previousPageEnabled("1"));
    EXPECT_TRUE(previousPageEnabled("2"));
    EXPECT_EQ(pageLabelText("3"), gbk("第 3 页"));
}

TEST(MarkupRule, NeedsFivePieces)
{
    EXPECT_EQ(parseMarkupRule("1</br>2</br>1</br>20</br>10"),
              (MarkupRule{MarkupMode::FromThreshold, yuan("1"), yuan("20"), yuan("10")}));
    EXPECT_EQ(parseMarkupRule("1</br>0</br> 0.25 </br>x</br>y"),
              (MarkupRule{MarkupMode::Percentage, yuan("0.25"), Money(), Money()}));
    EXPECT_EQ(parseMarkupRule("1</br>02</br>1</br>20</br>10")->mode, MarkupMode::Unknown);
    EXPECT_EQ(parseMarkupRule("0|" + gbk("签名验证失败")), std::nullopt);
    EXPECT_EQ(parseMarkupRule("1</br>2</br>1</br>20"), std::nullopt);
}

TEST(MarkupRule, UserPriceOfEachMode)
{
    struct Case {
        std::vector<std::string> ruleTexts; // mode, addend, percentage, threshold as sent
        std::string dealer;
        std::optional<std::string> user;
    };
    const std::vector<Case> cases = {
        {{"2", "1", "20", "10"}, "10", "12"},
        {{"2", "1", "20", "10"}, "9.5", "10.5"},
        {{"2", "1", "20", "10"}, "9.9999", "10.9999"},
        {{"0", "1", "20", "10"}, "0.3", "0.36"},
        {{"0", "", "2", ""}, "100.1", "102.102"},
        {{"0", "", "15", ""}, "0.0001", "0.0001"}, // 0.000115 rounds to four decimals
        {{"0", "", "abc", ""}, "5", "5"},
        {{"1", "0.25", "20", "10"}, "0.3", "0.55"},
        {{"1", "x", "20", "10"}, "0.3", "0.3"},
        {{"3", "1", "20", "10"}, "5", std::nullopt},
        {{"", "", "", ""}, "5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ruleTexts[0] + " " + c.dealer);
        const std::optional<MarkupRule> rule = parseMarkupRule(markupAnswer(c.ruleTexts));
        ASSERT_TRUE(rule.has_value());
        const std::optional<Money> price = userPrice(*rule, parseMoney(c.dealer).value());
        EXPECT_EQ(price ? std::optional<std::string>(price->text()) : std::nullopt, c.user);
    }
}

TEST(ProjectSearch, HeaderCountsEveryPieceButListsOnlyLongOnes)
{
    const ProjectSearch four = parseProjectSearch("1</br></br>[1001]a(0.5)</br></br>ab</br></br>[1002]b(1)");
    EXPECT_EQ(four.value, (std::vector<std::string>{gbk("找到相关项目(3)个"), "[1001]a(0.5)", "[1002]b(1)"}));
    // A separator at the end adds no piece; two in a row make an empty one.
    EXPECT_EQ(parseProjectSearch("1</br></br>[1]x(1)</br></br>").value->front(), gbk("找到相关项目(1)个"));
    EXPECT_EQ(parseProjectSearch("1</br></br></br></br>[1]x(1)").value->front(), gbk("找到相关项目(2)个"));
    const ProjectSearch none = parseProjectSearch("");
    EXPECT_EQ(none.kind, OutcomeKind::NoAnswer);
    EXPECT_EQ(none.message, UserMessage{gbk("网络连接失败，请检查网络后重试")});
}

TEST(ProjectSearch, SendsKeywordAndAccountUnderTheSignature)
{
    ScriptedPlatform platform([](const PlatformCall&) { return "1"; });
    const PlatformClient client = platform.client();
    searchProjects(client, kRule, "vS3kXe8JqD5nRw2Y", gbk("淘金"));
    requestMarkupRule(client, kRule, "vS3kXe8JqD5nRw2Y");
    const std::vector<PlatformCall> calls = platform.calls();
    ASSERT_EQ(calls.size(), 2u);
    // Computed from the base the client currently uses, which is what the requests have to sign
    // over; a signature over a fixed address would fail after a login that moves the base.
    const std::string signature = publicSignature(kRule, client.endpoints().accountBase, "user01");
    EXPECT_EQ(calls[0].name, "?s=shop&vS3kXe8JqD5nRw2Y=" + signature);
    EXPECT_EQ(calls[0].names(), (std::vector<std::string>{"gjc", "zh"}));
    // The keyword travels as GBK, unlike the project id of the public list, which is escaped from
    // UTF-8.
    EXPECT_EQ(calls[0].value("gjc"), gbk("淘金"));
    EXPECT_EQ(calls[1].name, "?s=getxp&vS3kXe8JqD5nRw2Y=" + signature);
    EXPECT_EQ(calls[1].names(), (std::vector<std::string>{"zh"}));
}

TEST(DockingRequest, ChecksTheAmountThatIsSent)
{
    const MarkupRule rule{MarkupMode::FromThreshold, yuan("1"), yuan("20"), yuan("10")};
    struct Case {
        std::optional<MarkupRule> rule;
        std::string amount;
        bool refused;
    };
    const std::vector<Case> cases = {
        {rule, "12.5", false},
        {rule, " 0.50 ", false},
        {rule, "", true},
        {rule, "0", true},
        {rule, "-1", true},
        {rule, "abc", true},
        {rule, "1e3", true},
        {rule, "1.23456", true},
        {rule, "1&rmb=9", true},
        {std::nullopt, "5", true},
        {MarkupRule{MarkupMode::Unknown, Money(), Money(), Money()}, "5", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkDockingRequest(c.rule, c.amount).has_value(), c.refused) << c.amount;
    }
    EXPECT_EQ(checkDockingRequest(rule, "")->text, gbk("请填入卡商实收"));
}

TEST(DockingRequest, AnswersAreComparedWhole)
{
    struct Case {
        std::string answer;
        OutcomeKind kind;
        std::optional<std::string> message;
        bool close;
    };
    const std::vector<Case> cases = {
        {"1", OutcomeKind::Success, gbk("申请成功"), true},
        {"\r\n1\r\n", OutcomeKind::Success, gbk("申请成功"), true},
        {"0", OutcomeKind::Refused, gbk("项目ID不存在"), true},
        {"-1", OutcomeKind::Refused, gbk("该项目10分钟内已更新过，请等待卡商查看！"), true},
        {"-2", OutcomeKind::Malformed, std::nullopt, true},
        {"11", OutcomeKind::Malformed, std::nullopt, true},
        {"", OutcomeKind::NoAnswer, gbk("网络连接失败，请检查网络后重试"), false},
    };
    for (const Case& c : cases) {
        const Outcome outcome = judgeDockingRequestAnswer(c.answer);
        EXPECT_EQ(outcome.kind, c.kind) << c.answer;
        EXPECT_EQ(outcome.message ? std::optional<std::string>(outcome.message->text) : std::nullopt,
                  c.message)
            << c.answer;
        EXPECT_EQ(outcome.answered(), c.close) << c.answer;
    }
}

TEST(DockingRequest, GoesOnTheSessionWithItsPairs)
{
    // The line break after the 1 checks that the request judges its answer by the same trimming
    // rule as judgeDockingRequestAnswer.
    ScriptedPlatform platform([](const PlatformCall&) { return "1\r\n"; });
    EXPECT_EQ(requestPublicDocking(platform.client(), "0.5", "1001").message->text, gbk("申请成功"));
    const std::vector<PlatformCall> calls = platform.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "?s=public&type=addgk");
    EXPECT_EQ(calls[0].names(), (std::vector<std::string>{"zh", "mm", "kh_dj", "uid"}));
    EXPECT_EQ(calls[0].value("kh_dj"), "0.5");
    EXPECT_EQ(calls[0].value("uid"), "1001");
}

} // namespace
} // namespace orvane
