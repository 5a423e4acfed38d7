// The member centre's requests against the sandbox: the account's standing and the level table,
// a new API account name and its token, the referral figures, the OpenID binding through the
// broker (an account with Chinese characters included) and withdrawals.
#include "member/ApiAccount.h"
#include "member/MemberInfo.h"
#include "member/OpenIdBinding.h"
#include "member/Referral.h"
#include "member/Withdrawal.h"
#include "sandbox/SandboxControl.h"
#include "support/SandboxProcess.h"
#include "text/Text.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using support::SandboxProcess;

// Calls the member functions directly, without any window, against a sandbox started for the test.
// Texts from the platform are GBK bytes, so expected Chinese texts are written in UTF-8 and
// converted here before they are compared. A test logs in, makes its requests and then checks the
// effect through another request or the sandbox's own listings. Steps within a test build on each
// other: a token replaced, a binding made or money withdrawn changes what the next call answers.
std::string gbk(std::string_view utf8)
{
    return utf8ToGbk(utf8);
}

// GoogleTest makes a new fixture object for each test, and with it a new sandbox, so a changed
// token, binding or balance does not carry over into the next test.
class MemberSandbox : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test talks to a sandbox that
    // did not start.
    void SetUp() override { ASSERT_TRUE(sandbox_.started()) << sandbox_.error(); }

    PlatformClient demo() const { return sandbox_.loggedIn("demo01", "demo123456"); }

    // What the QR code carries, followed as WeChat would after a scan.
    bool scanBindingCode(const std::string& account) const
    {
        HttpRequest scan;
        scan.url = openIdBindingAddress(sandbox_.origin() + "/wechat", sandbox_.origin(), account);
        // Redirects are followed here, so 200 is the status at the end of the chain and not that
        // of the broker's first answer.
        return sessionTransport(scan).status == 200;
    }

    // The withdrawal lines of the money listing (UTF-8 fields).
    std::vector<std::vector<std::string>> withdrawals() const
    {
        std::vector<std::vector<std::string>> lines;
        for (const auto& line : sandboxtest::controlListing(sandbox_, "money")) {
            // The first field names the kind of entry. The emptiness check must come first,
            // because front() on an empty line is undefined.
            if (!line.empty() && line.front() == "withdrawal") {
                lines.push_back(line);
            }
        }
        return lines;
    }

    SandboxProcess sandbox_;
};

TEST_F(MemberSandbox, MemberInfoAndLevelTable)
{
    const MemberInfoOutcome outcome = requestMemberInfo(demo());
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(outcome.value->userType, gbk("开发用户"));
    EXPECT_EQ(outcome.value->balance, "100.00");
    EXPECT_EQ(outcome.value->levelText, gbk("VIP2(当前:9折)"));
    EXPECT_EQ(outcome.value->numbersAtOnce, "50");
    EXPECT_EQ(outcome.value->qq, "20240001");
    EXPECT_EQ(outcome.value->email, "demo01@orvane.test");

    const std::vector<LevelRow> levels = requestLevelTable(demo());
    ASSERT_EQ(levels.size(), 10u);
    EXPECT_EQ(levels[1].level, gbk("普通会员"));
    EXPECT_EQ(levels[1].discount, "10");
    EXPECT_EQ(levels[9].level, gbk("卡商会员"));
    EXPECT_EQ(levels[9].numbersAtOnce, "100");

    const MemberInfoOutcome refused = requestMemberInfo(sandbox_.client("demo01", "wrong-password"));
    EXPECT_FALSE(refused.value);
    ASSERT_TRUE(refused.message);
    EXPECT_EQ(refused.message->text, gbk("身份验证失败，请重新登录"));
}

TEST_F(MemberSandbox, NewApiAccountNameGivesTheTokenThatWorksFromThenOn)
{
    PlatformClient client = demo();
    const ApiAccountProof wrong{gbk("你喜欢的颜色是什么"), gbk("红色")};
    const ApiAccountSave refused = saveApiAccount(client, drawApiAccountName(), wrong);
    EXPECT_FALSE(refused.value);
    EXPECT_EQ(refused.message->text, gbk("失败了，请重试"));

    const std::string name = drawApiAccountName();
    const ApiAccountSave saved = saveApiAccount(client, name, {gbk("你喜欢的颜色是什么"), gbk("蓝色")});
    ASSERT_TRUE(saved.value);
    EXPECT_EQ(saved.message->text, gbk("保存成功,请重新登录API获取Token"));
    EXPECT_EQ(saved.message->icon, MessageIcon::Information);

    EXPECT_TRUE(client.action(RequestKind::ReadOnly, "getSummary", {}).starts_with("0|"))
        << "the old token is refused";
    Credentials credentials = client.credentials();
    credentials.token = *saved.value;
    client.setCredentials(credentials);
    EXPECT_TRUE(client.action(RequestKind::ReadOnly, "getSummary", {}).starts_with("1|"));

    const std::string afterLogin = sandbox_.loggedIn("demo01", "demo123456").credentials().token;
    EXPECT_FALSE(afterLogin.empty());
}

TEST_F(MemberSandbox, ReferralFiguresOfAReferrerAndNothingForOthers)
{
    EXPECT_FALSE(requestReferralFigures(demo())) << "nobody recruited: 0/0.0000 changes nothing";
    const std::optional<ReferralFigures> dealer =
        requestReferralFigures(sandbox_.loggedIn("dealer01", "dealer123456"));
    ASSERT_TRUE(dealer);
    EXPECT_EQ(dealer->count, "1");
    // A zero balance alone does not empty the result: with one person recruited the figures are
    // returned, whereas 0 and 0.0000 together give nothing.
    EXPECT_EQ(dealer->balance, "0.0000");
    EXPECT_FALSE(requestReferralFigures(sandbox_.client("dealer01", "wrong")));
}

TEST_F(MemberSandbox, WithdrawalNeedsABindingMadeThroughTheBrokersAddress)
{
    const PlatformClient client = demo();
    const WithdrawalRequest request = *checkWithdrawal("50.5", std::nullopt).request;
    const Outcome unbound = requestWithdrawal(client, request);
    EXPECT_FALSE(unbound.succeeded());
    EXPECT_EQ(unbound.message->text, gbk("0|请先绑定微信OPENID"));

    startOpenIdBinding(client);
    EXPECT_FALSE(queryOpenIdBound(client));
    ASSERT_TRUE(scanBindingCode("demo01"));
    EXPECT_TRUE(queryOpenIdBound(client));

    const Outcome done = requestWithdrawal(client, request);
    EXPECT_TRUE(done.succeeded()) << gbkToUtf8(done.message->text);
    EXPECT_EQ(sandbox_.balance("demo01"), "49.50");
    const auto lines = withdrawals();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][2], "demo01");
    EXPECT_EQ(lines[0][4], "1.0100");

    const Outcome tooMuch = requestWithdrawal(client, *checkWithdrawal("60", std::nullopt).request);
    EXPECT_FALSE(tooMuch.succeeded());
    EXPECT_EQ(tooMuch.message->text, gbk("0|余额不足"));
}

TEST_F(MemberSandbox, BindingAddressCarriesAnAccountWithChineseCharacters)
{
    const std::string account = gbk("测试账号01");
    const std::string answer = sandbox_.client().form(RequestKind::Changing, "?t=reg",
                                                      {{"zh", account},
                                                       {"mm", "secret123"},
                                                       {"mm1", "secret123"},
                                                       {"qq", "8123456"},
                                                       {"yx", "cn@mail.test"},
                                                       {"mbwt", gbk("你的问题")},
                                                       {"mbda", gbk("答案")},
                                                       {"lx", gbk("开发用户")},
                                                       {"zfbzh", ""},
                                                       {"zfbxm", ""},
                                                       {"yzm", sandbox_.platform().registrationCode},
                                                       {"kaihu", ""},
                                                       {"yinhang", gbk("请选择银行")}});
    ASSERT_TRUE(contains(answer, "1|")) << gbkToUtf8(answer);
    const PlatformClient client = sandbox_.loggedIn(account, "secret123");
    ASSERT_FALSE(client.credentials().token.empty());

    startOpenIdBinding(client);
    ASSERT_TRUE(scanBindingCode(account));
    EXPECT_TRUE(queryOpenIdBound(client));
    EXPECT_FALSE(queryOpenIdBound(demo())) << "bound to the account named, nobody else";
}

TEST_F(MemberSandbox, OrdinaryUsersMayNotWithdraw)
{
    const Outcome outcome = requestWithdrawal(sandbox_.loggedIn("normal01", "normal123456"),
                                              *checkWithdrawal("5", std::nullopt).request);
    EXPECT_FALSE(outcome.succeeded());
    EXPECT_EQ(outcome.message->text, gbk("0|只有开发者和卡商用户可以申请提现"));
}

} // namespace
} // namespace orvane
