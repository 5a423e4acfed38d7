// Withdrawals, their records and the WeChat OpenID binding of the sandbox, with the broker and
// return page it stands in for.
#include "AccountMoneyCalls.h"
#include "SandboxFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

using namespace sandboxtest;
using support::SandboxProcess;

class SandboxWithdrawal : public support::SharedSandboxTest {
protected:
    static std::string carry(const PlatformClient& client, const std::string& amount, const std::string& fee)
    {
        return client.form(RequestKind::Changing, "?t=carry",
                           {{"zh", client.credentials().account},
                            {"mm", client.credentials().password},
                            {"txje", amount},
                            {"sxf", fee}});
    }
    static std::vector<std::string> records(const PlatformClient& client, const std::string& page)
    {
        return pieces(client.form(RequestKind::ReadOnly, "?t=getcarry",
                                  {{"zh", client.credentials().account},
                                   {"mm", client.credentials().password},
                                   {"page", page},
                                   {"key", client.key()}}),
                      "</br>");
    }
    static std::string openId(const PlatformClient& client, const std::string& type)
    {
        return trim(client.formOnSession(RequestKind::ReadOnly,
                                         "?t=openid&type=" + type + "&zh=" + client.credentials().account, {},
                                         HttpMethod::Get));
    }
    // The binding address as the client builds it: the broker, then the return address encoded as
    // a URL component.
    static std::string bindingAddress(const std::string& account)
    {
        const std::string back =
            serviceBase(*sandbox_, &PlatformConfig::openIdReturnBase) + "/openid.php?zh=" + account;
        return serviceBase(*sandbox_, &PlatformConfig::openIdBrokerBase) +
               "/api/api/getOpenid?redirect_uri=" + urlEncode(back, UrlSafe::KeepSafe, UrlBytes::AsIs);
    }
};

TEST_F(SandboxWithdrawal, CarryChecksAmountFeeAndBalanceExactly)
{
    const PlatformClient dealer = sandbox_->client("dealer01", "dealer123456");
    struct Case {
        std::string amount, fee;
    };
    // The fee must be exactly 2 % of the amount: for 10 that is 0.2, so 0.2001 and 0.19 both fail.
    // The rows with 0.99, 10.001, -10 and 50.01 carry a matching fee, such as 50.01 * 0.02 =
    // 1.0002, which leaves the amount as the reason for the refusal.
    const std::vector<Case> refused = {
        {"100.1", "2.00200009"}, // the fee in single precision
        {"10", "0.2001"},        {"10", "0.19"},  {"10", ""},          {"abc", "0"}, {"0.99", "0.0198"},
        {"10.001", "0.20002"},   {"-10", "-0.2"}, {"50.01", "1.0002"}, // more than the balance
    };
    for (const Case& c : refused) {
        const std::string answer = carry(dealer, c.amount, c.fee);
        EXPECT_FALSE(contains(answer, "1|yes")) << c.amount << " / " << c.fee;
        EXPECT_FALSE(answer.empty()) << "a message for the user";
    }
    EXPECT_EQ(sandbox_->balance("dealer01"), "50.00");

    EXPECT_EQ(carry(dealer, "10.01", "0.2002"), "1|yes");
    EXPECT_EQ(carry(dealer, " 20 ", "0.40"), "1|yes") << "spaces and trailing zeros are fine";
    // 50.00 - 10.01 - 20 = 19.99, so the balance drops by the amounts alone and the fee is not
    // taken on top.
    EXPECT_EQ(sandbox_->balance("dealer01"), "19.99");

    const std::vector<std::string> rows = records(dealer, "1");
    // Two records and the summary, newest first: row 0 is the withdrawal of 20, row 1 the one of
    // 10.01.
    ASSERT_EQ(rows.size(), 3u);
    // The fifth cell is compared with itself, so only its presence is checked; at() throws if the
    // row is shorter. The amount sent as " 20 " is listed as "20.00".
    EXPECT_EQ(pieces(rows[0], "</td>"),
              (std::vector<std::string>{"dealer01", gbk("微信"), "20.00", "oSandboxDealer01WithdrawTo00",
                                        pieces(rows[0], "</td>").at(4), gbk("处理中")}));
    EXPECT_EQ(pieces(rows[1], "</td>").at(2), "10.01");
    // The fee is kept with all four decimals, where the balance shows two.
    EXPECT_TRUE(contains(controlText(*sandbox_, "money"), "withdrawal\t1\tdealer01\t10.01\t0.2002\t"));
}

TEST_F(SandboxWithdrawal, CarryNeedsAWithdrawingAccountTypeAndABoundOpenId)
{
    EXPECT_FALSE(contains(carry(sandbox_->client("normal01", "normal123456"), "1", "0.02"), "1|yes"));
    EXPECT_FALSE(contains(carry(sandbox_->client("dealer01", "wrong123456"), "1", "0.02"), "1|yes"));

    const PlatformClient lowfund = sandbox_->client("lowfund01", "lowfund123456");
    // The account and password are accepted here, and the missing binding is what the answer
    // names. The same request succeeds below once an OpenID is bound.
    EXPECT_EQ(carry(lowfund, "1", "0.02"), gbk("0|请先绑定微信OPENID"));
    ASSERT_EQ(control(*sandbox_, "bind-openid", "account=lowfund01&openid=oLowfund").status, 200);
    EXPECT_EQ(carry(lowfund, "1", "0.02"), "1|yes");
    EXPECT_EQ(sandbox_->balance("lowfund01"), "0.00");
    EXPECT_EQ(control(*sandbox_, "bind-openid", "account=nobody").status, 404);
    // "a%26b" decodes to "a&b", which is refused as an OpenID although the account exists.
    EXPECT_EQ(control(*sandbox_, "bind-openid", "account=lowfund01&openid=a%26b").status, 400);
}

TEST_F(SandboxWithdrawal, BindingThroughTheBrokerConfirmsTheLatestSetRequest)
{
    const PlatformClient demo = sandbox_->client("demo01", "demo123456");
    EXPECT_EQ(openId(demo, "query"), "0");
    EXPECT_EQ(openId(demo, "set"), "1");

    // The QR code the client shows holds the binding address, fully encoded for the QR service.
    HttpRequest image;
    // The binding address already contains an encoded return address. Encoding it once more in
    // full means that decoding the text parameter gives back the address with its inner escapes
    // intact.
    image.url = serviceBase(*sandbox_, &PlatformConfig::qrImageBase) +
                "/api.php?text=" + urlEncode(bindingAddress("demo01"), UrlSafe::EncodeAll, UrlBytes::AsIs);
    EXPECT_EQ(decodeQrPng(inetTransport(image).body), bindingAddress("demo01"));

    // Scanning it: the broker sends the phone on to the return page, which binds.
    const HttpResponse scanned = get(bindingAddress("demo01"));
    EXPECT_EQ(scanned.status, 200);
    EXPECT_TRUE(contains(scanned.body, "绑定成功"));
    EXPECT_EQ(openId(demo, "query"), "1");
    EXPECT_EQ(carry(demo, "1", "0.02"), "1|yes");

    // Asking to bind again waits for a new scan; the OpenID bound so far still takes withdrawals.
    EXPECT_EQ(openId(demo, "set"), "1");
    EXPECT_EQ(openId(demo, "query"), "0");
    // The query above answers "0" although an OpenID is still bound, so it tells whether the
    // latest set request was confirmed and not whether a withdrawal is possible.
    EXPECT_EQ(carry(demo, "1", "0.02"), "1|yes");
    // No openid is given this time, and the call still confirms the waiting request.
    ASSERT_EQ(control(*sandbox_, "bind-openid", "account=demo01").status, 200);
    EXPECT_EQ(openId(demo, "query"), "1");

    EXPECT_EQ(openId(sandbox_->client("nobody99", ""), "set"), "0");
    // The broker must not send a phone on to an address with the javascript scheme; it answers 400
    // instead of redirecting.
    EXPECT_EQ(get(serviceBase(*sandbox_, &PlatformConfig::openIdBrokerBase) +
                  "/api/api/getOpenid?redirect_uri=javascript%3Aalert(1)")
                  .status,
              400);
}

TEST_F(SandboxWithdrawal, RecordsArePagedTenAtATime)
{
    // A new account has no earlier records, so the page sizes below depend only on this test.
    Registration r = freshRegistration(60);
    r.type = "开发用户";
    ASSERT_EQ(registrationOutcome(registerAccount(*sandbox_, r)), "1");
    ASSERT_EQ(control(*sandbox_, "bind-openid", "account=" + r.account).status, 200);
    // The registration holds its texts in UTF-8, while the client is given account and password in
    // GBK.
    const PlatformClient developer = sandbox_->client(gbk(r.account), gbk(r.password));
    // An order of 11 is created through the recharge page and then marked as paid through the
    // control endpoint. That money covers exactly eleven withdrawals of 1, one more than fits on a
    // page.
    const std::string order =
        jsonText(json(post(serviceBase(*sandbox_, &PlatformConfig::rechargePageBase) + "/index.php",
                           "&" + joinParams({{"zh", gbk(r.account)},
                                             {"mm", gbk(r.password)},
                                             {"rmb", "11"},
                                             {"key", developer.key()}}))
                          .text),
                 "orderid");
    ASSERT_EQ(control(*sandbox_, "pay", "order=" + order).status, 200);

    EXPECT_TRUE(records(developer, "1").empty()) << "no records: no data";
    for (int i = 0; i < 11; ++i) {
        ASSERT_EQ(carry(developer, "1", "0.02"), "1|yes");
    }
    // The twelfth request has a valid amount and fee and fails only because the balance is used
    // up.
    EXPECT_EQ(carry(developer, "1", "0.02"), gbk("0|余额不足"));
    EXPECT_EQ(records(developer, "1").size(), 11u) << "ten rows and the summary";
    const std::vector<std::string> last = records(developer, "2");
    ASSERT_EQ(last.size(), 2u) << "a last page of one row still reads as data";
    EXPECT_EQ(pieces(last.front(), "</td>").size(), 6u);
    // A page past the end is empty and does not even carry a summary.
    EXPECT_TRUE(records(developer, "3").empty());
}

} // namespace
} // namespace orvane
