// The member centre, API account name, referral and rebates of the sandbox, and the URL shortener
// and API documentation it stands in for.
#include "AccountMoneyCalls.h"
#include "SandboxFixtures.h"
#include "protocol/StartupRequests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

using namespace sandboxtest;
using support::SandboxProcess;

class SandboxMember : public support::SharedSandboxTest {
protected:
    static std::string vipInfo(const PlatformClient& client, const std::string& type)
    {
        return client.sealed(RequestKind::ReadOnly, {{"t", "vipinfo", true},
                                                     {"type", type},
                                                     {"zh", client.credentials().account},
                                                     {"mm", client.credentials().password},
                                                     {"key", client.key()}});
    }
    static std::string referralInfo(const PlatformClient& client)
    {
        return referralAnswer(
            client.sealedOnRequestObject(RequestKind::ReadOnly, {{"t", "tuiguang", true},
                                                                 {"zh", client.credentials().account},
                                                                 {"mm", client.credentials().password},
                                                                 {"type", "info"}}),
            client.salt());
    }
    static std::string rebates(const PlatformClient& client, const std::string& from, const std::string& to,
                               const std::string& page)
    {
        return client.form(RequestKind::ReadOnly, "?t=fanli",
                           {{"zh", client.credentials().account},
                            {"mm", client.credentials().password},
                            {"lx", gbk("全部")},
                            {"zxrq", from},
                            {"zdrq", to},
                            {"page", page},
                            {"key", client.key()}});
    }
    static std::string newApiAccount(const Registration& r, const std::string& name,
                                     const std::string& answer)
    {
        const PlatformClient client = sandbox_->client();
        return apiAccountAnswer(client.sealedRaw(RequestKind::Changing, {{"t", "edit_api", true},
                                                                         {"apizh", name},
                                                                         {"zh", gbk(r.account)},
                                                                         securityParam("mbwt", r.question),
                                                                         securityParam("mbda", answer)}),
                                client.salt());
    }
    static Registration registered(int n)
    {
        Registration r = freshRegistration(n);
        EXPECT_EQ(registrationOutcome(registerAccount(*sandbox_, r)), "1");
        return r;
    }
    // Gives the account money through a paid platform order.
    static void recharge(const PlatformClient& client, const std::string& amount)
    {
        const std::string body = "&" + joinParams({{"zh", client.credentials().account},
                                                   {"mm", client.credentials().password},
                                                   {"rmb", amount},
                                                   {"key", client.key()}});
        const std::string order = jsonText(
            json(post(serviceBase(*sandbox_, &PlatformConfig::rechargePageBase) + "/index.php", body).text),
            "orderid");
        ASSERT_EQ(control(*sandbox_, "pay", "order=" + order).status, 200);
    }
};

TEST_F(SandboxMember, MemberInfoFollowsTheLevelTable)
{
    const PlatformClient demo = sandbox_->client("demo01", "demo123456");
    // The last cell is the figure that the level table holds in its second column, as the VIP3
    // checks below show with "8.5".
    EXPECT_EQ(pieces(vipInfo(demo, "my"), "|"),
              (std::vector<std::string>{gbk("开发用户"), "100.00", "VIP2", "50", "20240001",
                                        "demo01@orvane.test", "9"}));

    const std::vector<std::string> levels = pieces(vipInfo(demo, "list"), "#");
    ASSERT_EQ(levels.size(), 5u);
    EXPECT_EQ(pieces(levels[0], "|"), (std::vector<std::string>{gbk("普通会员"), "10", "20", "0.00"}));
    EXPECT_EQ(pieces(levels[3], "|"), (std::vector<std::string>{"VIP3", "8.5", "80", "2000.00"}));

    // The level stays raised for the rest of the suite, because the sandbox is shared.
    ASSERT_EQ(control(*sandbox_, "level", "account=lowfund01&level=VIP3").status, 200);
    const std::vector<std::string> raised =
        pieces(vipInfo(sandbox_->client("lowfund01", "lowfund123456"), "my"), "|");
    ASSERT_EQ(raised.size(), 7u);
    EXPECT_EQ(raised[2], "VIP3");
    EXPECT_EQ(raised[6], "8.5");
    // An unknown level answers 400 and an unknown account 404, so the two mistakes can be told
    // apart.
    EXPECT_EQ(control(*sandbox_, "level", "account=lowfund01&level=VIP9").status, 400);
    EXPECT_EQ(control(*sandbox_, "level", "account=nobody&level=VIP1").status, 404);

    // A refusal has two pieces where member data has seven, so the count alone separates them.
    EXPECT_EQ(pieces(vipInfo(sandbox_->client("demo01", "wrong123456"), "my"), "|").size(), 2u) << "refused";
}

TEST_F(SandboxMember, NewApiAccountNameSwitchesTheToken)
{
    const Registration r = registered(40);
    // Keeps the token issued at login, which makes it the witness for whether a name change took
    // effect.
    const PlatformClient before = sandbox_->loggedIn(gbk(r.account), gbk(r.password));
    ASSERT_TRUE(requestSummary(before).has_value());

    EXPECT_EQ(pieces(newApiAccount(r, "Abc123Def456Gh", "错的答案"), "|").front(), "0");
    EXPECT_EQ(pieces(newApiAccount(r, "ab", r.answer), "|").front(), "0") << "too short";
    EXPECT_EQ(pieces(newApiAccount(r, "api_demo01", r.answer), "|").front(), "0") << "another account's";
    // Must be checked before the successful change, which ends this token.
    EXPECT_TRUE(requestSummary(before).has_value()) << "refusals change nothing";

    const std::vector<std::string> saved = pieces(newApiAccount(r, "Abc123Def456Gh", r.answer), "|");
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0], "1");
    EXPECT_EQ(saved[1], "Abc123Def456Gh");
    PlatformClient after = before;
    // Only the token differs from the copied client, so the two checks below compare the new token
    // with the old one and nothing else.
    after.setCredentials({before.credentials().account, before.credentials().password, saved.back()});
    EXPECT_TRUE(requestSummary(after).has_value()) << "the new token works";
    EXPECT_FALSE(requestSummary(before).has_value()) << "the old one ends";
    EXPECT_EQ(requestLogin(sandbox_->client(), gbk(r.account), gbk(r.password), "").apiAccount,
              "Abc123Def456Gh");
}

TEST_F(SandboxMember, ReferrerEarnsTenPercentOfEachChargeInWholeFen)
{
    const Registration referrer = registered(50);
    const Registration referred = registered(51);
    // Links the two accounts before any charge, so that all eleven charges below count towards the
    // referrer.
    ASSERT_EQ(control(*sandbox_, "referral", "account=" + referred.account + "&referrer=" + referrer.account)
                  .status,
              200);
    const PlatformClient earner = sandbox_->client(gbk(referrer.account), gbk(referrer.password));
    // The figure after the slash is the amount earned: 0.0000 now and 0.5300 once the charges are
    // made.
    EXPECT_EQ(referralInfo(earner), "1/0.0000");

    const PlatformClient payer = sandbox_->loggedIn(gbk(referred.account), gbk(referred.password));
    recharge(payer, "20");
    // 1007 costs 0.35: a rebate of 0.035 is 0.03 in whole fen; ten of 1001 at 0.50 give 0.05 each.
    std::vector<std::pair<std::string, std::string>> taken;
    // Project 1007 comes first so that its rebate is the oldest. Eleven charges also make one more
    // row than a page holds.
    for (const std::string project :
         {"1007", "1001", "1001", "1001", "1001", "1001", "1001", "1001", "1001", "1001", "1001"}) {
        const std::vector<std::string> answer = pieces(getPhone(payer, project), "|");
        ASSERT_EQ(answer.size(), 4u);
        taken.emplace_back(project, answer[1]);
    }
    // All the numbers are already taken, so a single step of the clock brings every SMS.
    ASSERT_TRUE(sandbox_->advanceClock(sandbox_->smsDelaySeconds()));
    // Messages are read in the order the numbers were taken, which keeps the 1007 rebate the
    // oldest row.
    for (const auto& [project, phone] : taken) {
        ASSERT_TRUE(getMessage(payer, project, phone).starts_with("1|"));
    }
    // 20.00 less 0.35 and ten times 0.50 leaves 14.65.
    EXPECT_EQ(sandbox_->balance(referred.account), "14.65");
    // 0.03 plus ten times 0.05 is 0.53. Rounding the total instead of each rebate would start from
    // 0.535.
    EXPECT_EQ(sandbox_->balance(referrer.account), "0.53");
    EXPECT_EQ(referralInfo(earner), "1/0.5300");

    // Ten rows a page, newest first; the eleventh alone on page two still reads as data.
    const std::vector<std::string> first = pieces(rebates(earner, "2000-01-01", "2099-12-31", "1"), "</br>");
    // Ten rows and one summary piece after them.
    ASSERT_EQ(first.size(), 11u);
    const std::vector<std::string> newest = pieces(first.front(), "</td>");
    ASSERT_EQ(newest.size(), 4u);
    EXPECT_EQ(newest[1], "0.05");
    EXPECT_TRUE(contains(newest[3], gbk(referred.account))) << newest[3];
    const std::vector<std::string> second = pieces(rebates(earner, "2000-01-01", "2099-12-31", "2"), "</br>");
    // One row and the summary piece, so the remaining 1007 rebate stands alone in front.
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(pieces(second.front(), "</td>")[1], "0.03");
    EXPECT_EQ(pieces(second.back(), "</td>").size(), 2u) << "the summary piece is no row";
    // A page past the end is wholly empty, without even the summary piece, and so is page "0"
    // below.
    EXPECT_EQ(rebates(earner, "2000-01-01", "2099-12-31", "3"), "");
    EXPECT_EQ(rebates(earner, "2000-01-01", "2000-01-02", "1"), "") << "outside the dates";
    EXPECT_EQ(rebates(earner, "2000-01-01", "2099-12-31", "0"), "");
    EXPECT_EQ(rebates(payer, "2000-01-01", "2099-12-31", "1"), "") << "the referred account earned nothing";
}

TEST_F(SandboxMember, ReferralInfoRefusalsBeginWithZero)
{
    // A refusal starts with "0" and a good answer with "1/", so the first character decides.
    EXPECT_TRUE(referralInfo(sandbox_->client("dealer01", "wrong123456")).starts_with("0"));
    EXPECT_EQ(referralInfo(sandbox_->client("dealer01", "dealer123456")), "1/0.0000")
        << "normal01 is referred";
}

TEST_F(SandboxMember, ShortenerGivesOneShortLinkThatLeadsToTheLongOne)
{
    const std::string shortener =
        serviceBase(*sandbox_, &PlatformConfig::urlShortenerBase) + "/ajax.php?act=creat";
    // The "&" and "#" are there to test the encoding: sent raw, the "&" would end the url field of
    // the form early.
    const std::string link = sandbox_->origin() + "/reg/?action=demo01&from=a#b";
    const auto shorten = [&](const std::string& url) {
        return json(post(shortener, "type=1&url=" + urlEncode(url, UrlSafe::KeepSafe, UrlBytes::AsIs)).text);
    };
    const std::string first = jsonText(shorten(link), "dwz1");
    ASSERT_TRUE(first.starts_with(serviceBase(*sandbox_, &PlatformConfig::urlShortenerBase) + "/s/"))
        << first;
    // Asking again for the same address returns the same short link instead of making a second
    // one.
    EXPECT_EQ(jsonText(shorten(link), "dwz1"), first);

    HttpRequest follow;
    follow.url = first;
    // Without this the transport could follow the redirect, and the 302 with its Location header
    // would not be seen.
    follow.noRedirect = true;
    const HttpResponse redirect = requestObjectTransport(follow);
    EXPECT_EQ(redirect.status, 302);
    EXPECT_TRUE(contains(redirect.headers, "Location: " + link)) << redirect.headers;

    // An address with another scheme still gets a JSON answer, but one that yields no short link.
    EXPECT_EQ(jsonText(shorten("ftp://x/"), "dwz1"), "");
    // Makes just the next shortener request fail. The request below uses that up, so the shared
    // sandbox works again afterwards.
    ASSERT_EQ(control(*sandbox_, "fail", "service=shortener&times=1").status, 200);
    // The failed answer is not JSON at all, which the parser reports as a discarded value.
    EXPECT_TRUE(shorten(link).is_discarded());
    EXPECT_EQ(jsonText(shorten(link), "dwz1"), first);
}

TEST_F(SandboxMember, ApiDocumentationIsAPage)
{
    // At the account API base, which the client opens.
    const HttpResponse page = get(sandbox_->endpoints().accountBase);
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(contains(page.body, "getPhone"));
}

} // namespace
} // namespace orvane
