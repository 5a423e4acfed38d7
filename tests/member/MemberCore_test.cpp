// The member centre's rules without a server: the level text, the level table, the API account
// name and its save answer, the referral figures and link, the withdrawal fee, checks and answer
// rule, and the OpenID binding address.
#include "member/ApiAccount.h"
#include "member/ApiDocumentation.h"
#include "member/LinkShortening.h"
#include "member/MemberInfo.h"
#include "member/OpenIdBinding.h"
#include "member/Referral.h"
#include "member/Withdrawal.h"
#include "text/Text.h"

#include <gtest/gtest.h>

#include <set>

namespace orvane {
namespace {

// Checks the member centre's rules as plain functions from text to result, with no window and no
// connection. Server answers and expected texts pass through this helper, because the rules work
// on GBK bytes while the source is written in UTF-8. Results that may be absent are optionals, so
// the tests check which part is set before they read it. Tables of cases name the failing input in
// the message.
std::string gbk(std::string_view utf8)
{
    return utf8ToGbk(utf8);
}

// The discount is compared as text: exactly "10" means no discount, while "10.0" is shown like any
// other value. An empty one leaves the place before 折 empty.
TEST(MemberInfo, LevelTextCarriesTheDiscountUnlessItIsTheFullPrice)
{
    struct Case {
        const char* discount;
        const char* expected;
    } cases[] = {
        {"10", "VIP2(无折扣)"},
        {"9.5", "VIP2(当前:9.5折)"},
        {"", "VIP2(当前:折)"},
        {"10.0", "VIP2(当前:10.0折)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(levelWithDiscount("VIP2", c.discount), gbk(c.expected)) << c.discount;
    }
}

TEST(MemberInfo, FieldsFillTheLabelsAndMissingOnesStayEmpty)
{
    const MemberInfoOutcome full = parseMemberInfo(gbk("开发用户|100.00|VIP2|50|20240001|a@b.test|9|extra"));
    ASSERT_TRUE(full.value);
    EXPECT_EQ(full.value->userType, gbk("开发用户"));
    EXPECT_EQ(full.value->balance, "100.00");
    EXPECT_EQ(full.value->levelText, gbk("VIP2(当前:9折)"));
    EXPECT_EQ(full.value->numbersAtOnce, "50");
    EXPECT_EQ(full.value->qq, "20240001");
    EXPECT_EQ(full.value->email, "a@b.test");
    EXPECT_FALSE(full.message);

    const MemberInfoOutcome partial = parseMemberInfo(gbk("普通用户|3.00|VIP1"));
    ASSERT_TRUE(partial.value);
    EXPECT_EQ(partial.value->levelText, gbk("VIP1(当前:折)"));
    EXPECT_EQ(partial.value->email, "");
}

TEST(MemberInfo, RefusalAndTransportFailureChangeNoLabel)
{
    const MemberInfoOutcome refused = parseMemberInfo(gbk("0|身份验证失败，请重新登录"));
    EXPECT_FALSE(refused.value);
    ASSERT_TRUE(refused.message);
    EXPECT_EQ(refused.message->text, gbk("身份验证失败，请重新登录"));

    // An answer that did not decipher is no member information.
    for (const std::string& junk :
         {std::string("\x8f\x13\xe2junk"), gbk("开发用户|abc|VIP2"), std::string("<html>")}) {
        const MemberInfoOutcome malformed = parseMemberInfo(junk);
        EXPECT_FALSE(malformed.value) << junk;
        ASSERT_TRUE(malformed.message);
        EXPECT_EQ(malformed.message->text, gbk("服务器返回的内容无法识别，请稍后重试"));
    }

    const MemberInfoOutcome failed = parseMemberInfo("");
    EXPECT_FALSE(failed.value);
    ASSERT_TRUE(failed.message);
    EXPECT_EQ(failed.message->text, gbk("网络连接失败，请检查网络后重试"));
}

TEST(LevelTable, EachLevelFollowsAnEmptySeparatorRowAndShortPiecesAreSkipped)
{
    // Of the four pieces between the # signs, VIP1 has just two fields and is dropped together
    // with its separator. The other three give a separator and a level row each: six rows, with
    // the levels at 1, 3 and 5.
    const std::vector<LevelRow> rows =
        parseLevelTable(gbk("普通会员|10|20|0.00#VIP1|9.5#VIP2|9|50#VIP3|8.5|80|2000.00|x"));
    ASSERT_EQ(rows.size(), 6u);
    for (std::size_t separator : {0u, 2u, 4u}) {
        EXPECT_EQ(rows[separator].level, "") << separator;
        EXPECT_EQ(rows[separator].totalRecharge, "") << separator;
    }
    EXPECT_EQ(rows[1].level, gbk("普通会员"));
    EXPECT_EQ(rows[1].totalRecharge, "0.00");
    EXPECT_EQ(rows[3].level, "VIP2");
    // Three fields are the least a level needs; its missing fourth one, the total recharge, stays
    // empty.
    EXPECT_EQ(rows[3].numbersAtOnce, "50");
    EXPECT_EQ(rows[3].totalRecharge, "");
    EXPECT_EQ(rows[5].discount, "8.5");
    EXPECT_EQ(rows[5].totalRecharge, "2000.00");

    EXPECT_TRUE(parseLevelTable("").empty());
    // A refusal must not turn into a table row.
    EXPECT_TRUE(parseLevelTable(gbk("0|身份验证失败，请重新登录")).empty());
}

TEST(ApiAccountName, FourteenDigitsOrLettersOfEveryClass)
{
    // Collects characters over all draws. With an even draw each of the 62 is expected about 45
    // times in 2800, so one missing by chance is practically excluded.
    std::set<char> seen;
    for (int draw = 0; draw < 200; ++draw) {
        const std::string name = drawApiAccountName();
        ASSERT_EQ(name.size(), 14u);
        for (char c : name) {
            ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << name;
            seen.insert(c);
        }
    }
    // 2800 characters drawn: every one of the 62 turns up (a class missed would lose 10 or 26).
    EXPECT_EQ(seen.size(), 62u);
    EXPECT_NE(drawApiAccountName(), drawApiAccountName());
}

// The first piece must be exactly 1, so "11" and "-1" fail. The token is the last piece with
// blanks and line breaks trimmed: "1|TOKEN42" works without a name, but a last piece of blanks
// counts as no token.
TEST(ApiAccountName, SaveAnswerNeedsSuccessAndANonEmptyToken)
{
    struct Case {
        const char* answer;
        std::optional<std::string> token;
    } cases[] = {
        {"1|Abc123xyz00000|TOKEN42", "TOKEN42"},
        {"1|TOKEN42\r\n", "TOKEN42"},
        {"1|Abc123xyz00000|", std::nullopt},
        {"1|Abc123xyz00000|  ", std::nullopt},
        {"1", std::nullopt},
        {"0|密保问题或答案错误", std::nullopt},
        {"-1|name|token", std::nullopt},
        {"11|name|token", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(savedApiToken(gbk(c.answer)), c.token) << c.answer;
    }
}

// "0/0.0000" has the right two pieces and is still refused for its leading zero; "3/1.5/2" is
// refused for having three.
TEST(Referral, FiguresOnlyFromTwoPiecesOfAnAnswerNotStartingWithZero)
{
    struct Case {
        const char* answer;
        std::optional<ReferralFigures> figures;
    } cases[] = {
        {"3/1.5300", ReferralFigures{"3", "1.5300"}},
        {"0/0.0000", std::nullopt},
        {"0|身份验证失败", std::nullopt},
        {"", std::nullopt},
        {"3/1.5/2", std::nullopt},
        {"3", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<ReferralFigures> figures = parseReferralFigures(gbk(c.answer));
        // Asserting that both sides agree makes it valid to read c.figures inside the branch
        // below.
        ASSERT_EQ(figures.has_value(), c.figures.has_value()) << c.answer;
        if (figures) {
            EXPECT_EQ(figures->count, c.figures->count);
            EXPECT_EQ(figures->balance, c.figures->balance);
        }
    }
}

TEST(Referral, LinkKeepsTheSchemeReplacesEveryApiAndEncodesTheAccount)
{
    struct Case {
        const char* base;
        const char* account;
        const char* link;
    } cases[] = {
        {"http://api.myapi.test:8080/api/", "demo01", "http://www.mywww.test:8080/reg/?action=demo01"},
        {"https://api.host.test/api/", "demo01", "https://www.host.test/reg/?action=demo01"},
        {"http://127.0.0.1:18480/api/", "a&b#c d", "http://127.0.0.1:18480/reg/?action=a%26b%23c%20d"},
        {"http://host.test/api/", "张三", "http://host.test/reg/?action=%D5%C5%C8%FD"},
        {"host-without-slashes", "demo01", "http:///reg/?action=demo01"},
        {"http://no-path-after-host", "demo01", "http:///reg/?action=demo01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(referralLink(c.base, gbk(c.account)), c.link) << c.base;
    }
}

TEST(Referral, ShorteningSendsTheLinkAsAComponentAndReadsDwz1)
{
    EXPECT_EQ(shortenerRequestBody("http://h.test/reg/?action=a%26b"),
              "type=1&url=http%3A%2F%2Fh.test%2Freg%2F%3Faction%3Da%2526b");
    struct Case {
        const char* answer;
        std::optional<std::string> link;
        const char* failure;
    } cases[] = {
        {R"({"code":1,"msg":"succ","dwz1":"http://s.test/dwz/s/Ab12Cd"})", "http://s.test/dwz/s/Ab12Cd", ""},
        {R"({"code":-1,"msg":"链接格式错误"})", std::nullopt, "缩短推广链接失败，已保留原链接：链接格式错误"},
        {R"({"code":1,"dwz1":""})", std::nullopt, "缩短推广链接失败，已保留原链接"},
        {"<html>502</html>", std::nullopt, "缩短推广链接失败，已保留原链接"},
        {"", std::nullopt, "网络连接失败，请检查网络后重试"},
    };
    for (const Case& c : cases) {
        const ShortenedLink shortened = shortenedLinkOf(gbk(c.answer));
        EXPECT_EQ(shortened.value, c.link) << c.answer;
        if (!c.link) {
            EXPECT_EQ(shortened.message->text, gbk(c.failure)) << c.answer;
        }
    }
}

// The fee is not rounded to whole cents: 2 percent of 100.1 is 2.002, and of 0.01 it is 0.0002.
// Trailing zeros are dropped and blanks around the amount ignored, so " 12.50 " gives 0.25.
TEST(Withdrawal, FeeIsTwoPercentExactly)
{
    struct Case {
        const char* amount;
        const char* fee;
    } cases[] = {{"100", "2"}, {"100.1", "2.002"}, {"0.01", "0.0002"}, {"1000", "20"}, {" 12.50 ", "0.25"}};
    for (const Case& c : cases) {
        // No balance is given here, so the upper limit is not applied and 1000 is accepted.
        const WithdrawalCheck check = checkWithdrawal(c.amount, std::nullopt);
        ASSERT_TRUE(check.request) << c.amount;
        EXPECT_EQ(check.request->feeText, c.fee) << c.amount;
    }
    const WithdrawalCheck hundred = checkWithdrawal("100", Money::fromYuan(100));
    ASSERT_TRUE(hundred.request);
    EXPECT_EQ(withdrawalQuestion(*hundred.request), gbk("您提现了：100 手续费：2"));
}

TEST(Withdrawal, AmountIsCheckedBeforeAnythingIsSent)
{
    const std::string badAmount = gbk("请输入正确的提现金额（大于0，最多两位小数）");
    const std::string aboveBalance = gbk("提现金额不能大于账户余额");
    struct Case {
        const char* amount;
        // Points to the expected refusal text; null means that the amount is accepted.
        const std::string* refusal;
    } cases[] = {
        {"", &badAmount},      {"abc", &badAmount}, {"0", &badAmount},       {"-5", &badAmount},
        {"1.005", &badAmount}, {"1e3", &badAmount}, {"1&rmb=9", &badAmount}, {"100.01", &aboveBalance},
        {"100", nullptr},      {"99.99", nullptr},
    };
    for (const Case& c : cases) {
        // With a balance of 100 the limit itself may be withdrawn, while 100.01 is refused. Forms
        // such as 1e3, or text with an ampersand, are no valid amounts.
        const WithdrawalCheck check = checkWithdrawal(c.amount, Money::fromYuan(100));
        if (c.refusal == nullptr) {
            EXPECT_TRUE(check.request) << c.amount;
            EXPECT_FALSE(check.refusal) << c.amount;
        } else {
            EXPECT_FALSE(check.request) << c.amount;
            ASSERT_TRUE(check.refusal) << c.amount;
            EXPECT_EQ(check.refusal->text, *c.refusal) << c.amount;
        }
    }
}

TEST(Withdrawal, AnswerContainingOneYesAnywhereSucceedsAndOthersAreShownAsTheyStand)
{
    const WithdrawalRequest request{"100", "2"};
    struct Case {
        const char* answer;
        OutcomeKind kind;
        const char* message;
    } cases[] = {
        {"1|yes", OutcomeKind::Success,
         "操作成功！申请提现金额为：100元 \n\n后台会在1-5分钟内进行提现处理！"},
        {"提示1|yes", OutcomeKind::Success,
         "操作成功！申请提现金额为：100元 \n\n后台会在1-5分钟内进行提现处理！"},
        {"0|请先绑定微信OPENID", OutcomeKind::Refused, "0|请先绑定微信OPENID"},
        {"1|no", OutcomeKind::Refused, "1|no"},
        {"", OutcomeKind::NoAnswer, "网络连接失败，请检查网络后重试"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = withdrawalOutcome(gbk(c.answer), request);
        EXPECT_EQ(outcome.kind, c.kind) << c.answer;
        EXPECT_EQ(outcome.message, UserMessage{gbk(c.message)}) << c.answer;
    }
}

// The account is encoded twice: 张三 first becomes %D5%C5%C8%FD inside the return address, then the
// whole return address is encoded as a parameter, which turns each % into %25.
TEST(OpenIdBinding, AddressEncodesTheReturnAddressAndTheAccountAsComponents)
{
    EXPECT_EQ(openIdBindingAddress("http://w.test/wechat", "http://p.test", gbk("张三")),
              "http://w.test/wechat/api/api/getOpenid?redirect_uri="
              "http%3A%2F%2Fp.test%2Fopenid.php%3Fzh%3D%25D5%25C5%25C8%25FD");
    // After one decoding the account reads a%26b, so its ampersand cannot split the return address
    // into two parameters.
    EXPECT_EQ(openIdBindingAddress("https://w.test", "https://p.test:8443", "a&b"),
              "https://w.test/api/api/getOpenid?redirect_uri="
              "https%3A%2F%2Fp.test%3A8443%2Fopenid.php%3Fzh%3Da%2526b");
}

TEST(OpenIdBinding, QrPictureRequestEncodesEveryByteOfTheBindingAddressOnce)
{
    EXPECT_EQ(openIdQrAddress("http://q.test/qr", "http://w.t/a?r=h%3A"),
              "http://q.test/qr/api.php?text=%68%74%74%70%3A%2F%2F%77%2E%74%2F%61%3F%72%3D%68%25%33%41");
    // GBK bytes stay GBK bytes.
    EXPECT_EQ(openIdQrAddress("http://q", gbk("张三")), "http://q/api.php?text=%D5%C5%C8%FD");
}

TEST(ApiDocumentation, AccountBaseWithoutDoPhpUnlessAnAddressIsConfigured)
{
    struct Case {
        const char* configured;
        const char* accountBase;
        const char* opened;
    };
    const Case cases[] = {
        {"", "http://h.test/api/", "http://h.test/api/"},
        {"", "http://h.test/api/do.php", "http://h.test/api/"},
        {"", "http://do.php.test/do.php/api/do.php", "http://.test//api/"},
        {"https://doc.test/api.html", "http://h.test/api/do.php", "https://doc.test/api.html"},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(apiDocumentationAddress(item.configured, item.accountBase), item.opened)
            << item.accountBase;
    }
}

// Blanks and line breaks are trimmed at both ends only: "1\r\n\r\n0" keeps its inner text and is
// not bound. Nor is "1|yes", which counts as success for a withdrawal.
TEST(OpenIdBinding, BoundOnlyWhenTheAnswerIsExactlyOne)
{
    for (const char* bound : {"1", "\r\n1\r\n", " 1 "}) {
        EXPECT_TRUE(isOpenIdBoundAnswer(bound)) << bound;
    }
    for (const char* notBound : {"0", "", "11", "-1", "1|yes", "1\r\n\r\n0"}) {
        EXPECT_FALSE(isOpenIdBoundAnswer(notBound)) << notBound;
    }
}

} // namespace
} // namespace orvane
