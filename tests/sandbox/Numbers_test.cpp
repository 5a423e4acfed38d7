// The numbers area of the sandbox: taking numbers with their filters, the SMS and its charge,
// releasing and blacklisting, and the refusals the client tells apart.
#include "SandboxCalls.h"
#include "SandboxFixtures.h"
#include "protocol/StartupRequests.h"
#include "support/SandboxProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orvane {
namespace {

using sandboxtest::gbk;
using sandboxtest::getMessage;
using sandboxtest::getPhone;
using sandboxtest::numberResult;
using sandboxtest::pieces;
using sandboxtest::utf8Param;
using support::SandboxHold;
using support::SandboxOptions;
using support::SandboxProcess;

// A getPhone answer cut the way the client cuts it.
struct Taken {
    // Follows a number from being taken to its end as received, released, blacklisted or expired.
    // The tests act as a client through getPhone, getMessage and the named actions, cut the
    // answers with Taken, and compare them with the sandbox's own record in holds(). Delays are
    // crossed by moving the sandbox clock, so an SMS has to be awaited with advanceClock before it
    // is read. Each test has its own sandbox, so demo01 starts with 100.00 and no holds.
    std::string status, phone, location, order;
    explicit Taken(const std::string& answer)
    {
        // Release and blacklist answers are cut here too; for those the tests look only at the
        // status.
        splitFields(answer, "|", {&status, &phone, &location, &order});
    }
    // Stricter than the status alone: a "1" without an eleven-character phone does not count as a
    // number.
    bool ok() const { return status == "1" && phone.size() == 11; }
};

bool hasNumberWord(const std::string& answer)
{
    // The word is searched for in GBK because the answers arrive in that encoding. It marks the
    // refusals after which the client may try again.
    return answer.find(gbk("号码")) != std::string::npos;
}

class SandboxNumbers : public support::DemoSandboxTest {
protected:
    SandboxHold holdOf(const std::string& phone) const
    {
        std::vector<SandboxHold> holds = sandbox_.holds();
        const auto found = std::find_if(holds.rbegin(), holds.rend(),
                                        [&](const SandboxHold& h) { return h.phone == phone; });
        return found == holds.rend() ? SandboxHold{} : *found;
    }
    std::string balance() const { return requestSummary(demo_).value_or(AccountSummary{}).balance; }
    std::string cancelAll(const PlatformClient& client) const
    {
        return numberResult(client.action(RequestKind::Changing, "cancelAllRecv", {}));
    }
};

TEST_F(SandboxNumbers, ATakenNumberComesWithItsLocationAndOrder)
{
    const Taken taken(getPhone(demo_, "1001"));
    ASSERT_TRUE(taken.ok()) << taken.status;
    EXPECT_TRUE(
        std::all_of(taken.phone.begin(), taken.phone.end(), [](char c) { return c >= '0' && c <= '9'; }));
    // Looks the number up in the sandbox itself, so the answer is checked against an independent
    // record.
    const SandboxHold hold = holdOf(taken.phone);
    EXPECT_EQ(hold.id, taken.order);
    EXPECT_EQ(hold.account, "demo01");
    EXPECT_EQ(hold.projectId, "1001");
    EXPECT_EQ(hold.state, "waiting");
    // Only containment is checked, for province and city separately, so the order and separators
    // of the location text stay free.
    EXPECT_NE(taken.location.find(hold.province), std::string::npos);
    EXPECT_NE(taken.location.find(hold.city), std::string::npos);
}

TEST_F(SandboxNumbers, OperatorVirtualOperatorAndRegionChoicesFilterTheNumbers)
{
    struct Case {
        const char* what;
        Params choices;
        // A plain function pointer is enough because none of the lambdas below captures anything.
        bool (*fits)(const SandboxHold&);
    };
    const std::vector<Case> cases = {
        {"China Mobile",
         {{"phoneType", "CMCC"}, utf8Param("phonetope", gbk("[移动]"))},
         [](const SandboxHold& h) {
             return h.operatorName == gbk("移动");
         }},
        {"China Unicom",
         {{"phoneType", "UNICOM"}, utf8Param("phonetope", gbk("[联通]"))},
         [](const SandboxHold& h) {
             return h.operatorName == gbk("联通");
         }},
        {"China Telecom",
         {{"phoneType", "TELECOM"}, utf8Param("phonetope", gbk("[电信]"))},
         [](const SandboxHold& h) {
             return h.operatorName == gbk("电信");
         }},
        {"virtual only",
         {{"vno", "1"}},
         [](const SandboxHold& h) {
             return h.isVirtual;
         }},
        {"no virtual",
         {{"vno", "0"}},
         [](const SandboxHold& h) {
             return !h.isVirtual;
         }},
        {"in a province",
         {{"locationMatching", "include"}, {"locationLevel", "p"}, utf8Param("location", gbk("广东"))},
         [](const SandboxHold& h) {
             return h.province == gbk("广东");
         }},
        {"in a city under two provinces",
         {{"locationMatching", "include"}, {"locationLevel", "c"}, utf8Param("location", gbk("朝阳"))},
         [](const SandboxHold& h) {
             return h.city == gbk("朝阳");
         }},
        {"outside a province",
         {{"locationMatching", "exclude"}, {"locationLevel", "p"}, utf8Param("location", gbk("广东"))},
         [](const SandboxHold& h) {
             return h.province != gbk("广东");
         }},
        {"mobile in Beijing",
         {{"phoneType", "CMCC"},
          utf8Param("phonetope", gbk("[移动]")),
          {"locationMatching", "include"},
          {"locationLevel", "p"},
          utf8Param("location", gbk("北京"))},
         [](const SandboxHold& h) {
             return h.operatorName == gbk("移动") && h.province == gbk("北京");
         }},
    };
    for (const Case& c : cases) {
        // Two numbers are taken per case, so that a filter that does nothing is less likely to
        // pass by luck.
        for (int i = 0; i < 2; ++i) {
            const Taken taken(getPhone(demo_, "1001", c.choices));
            ASSERT_TRUE(taken.ok()) << c.what << ": " << taken.status;
            EXPECT_TRUE(c.fits(holdOf(taken.phone))) << c.what << ": " << taken.phone;
        }
        // Gives both numbers back, so one case does not shrink the choice left for the next. The
        // answer also confirms that there was something to release.
        EXPECT_EQ(cancelAll(demo_), gbk("操作成功"));
    }
}

TEST_F(SandboxNumbers, RefusalsNameNumbersOnlyWhenTryingAgainCanHelp)
{
    PlatformClient stranger = demo_;
    // Account and password stay correct and only the token is wrong, so the refusal must come from
    // the token.
    stranger.setCredentials({"demo01", "demo123456", "0123456789ABCDEF0123456789ABCDEF"});
    struct Case {
        const char* what;
        std::string answer;
        bool tryAgain;
    };
    // The answers are collected while this vector is built, all before the loop examines them.
    const std::vector<Case> cases = {
        {"no number in the region",
         getPhone(demo_, "1001",
                  {{"locationMatching", "include"},
                   {"locationLevel", "c"},
                   utf8Param("location", gbk("<选择区域>"))}),
         true},
        {"unknown project", getPhone(demo_, "99999"), false},
        {"no project", getPhone(demo_, ""), false},
        {"project that sends", getPhone(demo_, "2001"), false},
        {"unknown operator", getPhone(demo_, "1001", {{"phoneType", "OTHER"}}), false},
        {"unknown region mode",
         getPhone(demo_, "1001",
                  {{"locationMatching", "near"}, {"locationLevel", "p"}, utf8Param("location", gbk("广东"))}),
         false},
        {"wrong token", getPhone(stranger, "1001"), false},
    };
    for (const Case& c : cases) {
        const Taken taken(c.answer);
        // A refusal is recognised by a "0" anywhere in the status, not by an exact match.
        EXPECT_NE(taken.status.find('0'), std::string::npos) << c.what << ": " << c.answer;
        EXPECT_EQ(hasNumberWord(c.answer), c.tryAgain) << c.what << ": " << c.answer;
    }
    // None of the refused requests may leave a hold behind.
    EXPECT_TRUE(sandbox_.holds().empty());
}

TEST_F(SandboxNumbers, AParticularNumberCanBeAskedForAgainOnlyByItsHolder)
{
    const Taken first(getPhone(demo_, "1001"));
    ASSERT_TRUE(first.ok());
    const Taken again(getPhone(demo_, "1001", {{"phone", first.phone}}));
    EXPECT_TRUE(again.ok());
    EXPECT_EQ(again.order, first.order) << "the same hold";

    const PlatformClient normal = sandbox_.loggedIn("normal01", "normal123456");
    const std::string taken = getPhone(normal, "1001", {{"phone", first.phone}});
    EXPECT_FALSE(Taken(taken).ok());
    EXPECT_TRUE(hasNumberWord(taken)) << taken;

    const std::string answer =
        demo_.action(RequestKind::Changing, "cancelRecv", {{"phone", first.phone}, {"sid", "1001"}});
    ASSERT_EQ(Taken(answer).status, "1") << answer;
    const Taken released(getPhone(normal, "1001", {{"phone", first.phone}}));
    EXPECT_TRUE(released.ok());
    EXPECT_EQ(released.phone, first.phone);

    const std::string unknown = getPhone(demo_, "1001", {{"phone", "19999999999"}});
    EXPECT_FALSE(Taken(unknown).ok());
    EXPECT_TRUE(hasNumberWord(unknown));
}

TEST_F(SandboxNumbers, TheSmsArrivesAfterTheDelayAndIsChargedOnce)
{
    const Taken taken(getPhone(demo_, "1001"));
    ASSERT_TRUE(taken.ok());
    // Reading before the delay has passed must look like "not yet", which has to differ from the
    // refusal for lack of money checked below.
    const std::string early = getMessage(demo_, "1001", taken.phone);
    EXPECT_NE(pieces(early, "|").at(0).find('0'), std::string::npos) << early;
    EXPECT_EQ(early.find(gbk("余额不足")), std::string::npos);
    // Taking a number costs nothing by itself.
    EXPECT_EQ(balance(), "100.00");

    ASSERT_TRUE(sandbox_.advanceClock(sandbox_.smsDelaySeconds()));
    // Looked up only after the clock has moved, because the code and message are needed from this
    // copy.
    const SandboxHold hold = holdOf(taken.phone);
    // An empty code would be found in any message, and the search below would then prove nothing.
    ASSERT_FALSE(hold.code.empty());
    std::string status, message;
    splitFields(getMessage(demo_, "1001", taken.phone), "|", {&status, &message});
    EXPECT_EQ(status, "1");
    EXPECT_EQ(message, hold.message);
    EXPECT_NE(message.find(hold.code), std::string::npos);
    // One code of project 1001 costs 0.50: 100.00 becomes 99.50.
    EXPECT_EQ(balance(), "99.50");

    // A second read returns the same text, and the balance check after it shows that no second
    // charge was made.
    EXPECT_EQ(getMessage(demo_, "1001", taken.phone), "1|" + message) << "read again";
    EXPECT_EQ(balance(), "99.50") << "charged once";
    EXPECT_EQ(holdOf(taken.phone).state, "received");
}

TEST_F(SandboxNumbers, EveryReceiveProjectSendsAnSmsWithItsCode)
{
    std::vector<std::pair<std::string, std::string>> taken; // project, phone
    const std::string catalogue = sandbox_.client().sealed(
        RequestKind::ReadOnly, {{"xm", "query_list", true}, {"zh", ""}, {"gjc", ""}, {"xs", ""}});
    for (const std::string& row : pieces(catalogue, "<br>")) {
        const std::vector<std::string> fields = pieces(row, "|");
        if (fields.size() == 5 && fields[3] == gbk("收验证码")) {
            const Taken number(getPhone(demo_, fields[0]));
            ASSERT_TRUE(number.ok()) << fields[0];
            taken.emplace_back(fields[0], number.phone);
        }
    }
    ASSERT_GE(taken.size(), 10u);
    ASSERT_TRUE(sandbox_.advanceClock(sandbox_.smsDelaySeconds()));
    for (const auto& [project, phone] : taken) {
        const SandboxHold hold = holdOf(phone);
        std::string status, message;
        splitFields(getMessage(demo_, project, phone), "|", {&status, &message});
        EXPECT_EQ(status, "1") << project;
        EXPECT_GE(hold.code.size(), 4u) << project;
        EXPECT_NE(message.find(hold.code), std::string::npos) << project << ": " << message;
    }
}

TEST_F(SandboxNumbers, ADeliveredTextArrivesAtOnceInPlaceOfTheTemplate)
{
    const Taken taken(getPhone(demo_, "1002"));
    ASSERT_TRUE(taken.ok());
    const std::string text = gbk("【测试】您的验证码是4321，请勿泄露。");
    // The clock is not moved in this test, so the text read below can only be the one delivered
    // here.
    ASSERT_TRUE(sandbox_.deliver(taken.phone, text));
    EXPECT_EQ(getMessage(demo_, "1002", taken.phone), "1|" + text);
    // Delivery to a number that nobody holds reports false.
    EXPECT_FALSE(sandbox_.deliver("13000000000", text)) << "no one waits on it";
}

TEST_F(SandboxNumbers, TooLittleBalanceHoldsTheSmsBackAndRefusesNewNumbers)
{
    const PlatformClient poor = sandbox_.loggedIn("lowfund01", "lowfund123456"); // 1.00 for 0.80 codes
    const Taken first(getPhone(poor, "1005"));
    // Both numbers are given out although 1.00 pays for only one code at 0.80, so taking a number
    // sets no money aside.
    const Taken second(getPhone(poor, "1005"));
    ASSERT_TRUE(first.ok() && second.ok());
    ASSERT_TRUE(sandbox_.advanceClock(sandbox_.smsDelaySeconds()));

    // The first code is paid from 1.00 and leaves 0.20, too little for the second at 0.80.
    EXPECT_EQ(Taken(getMessage(poor, "1005", first.phone)).status, "1");
    const std::string withheld = getMessage(poor, "1005", second.phone);
    EXPECT_NE(withheld.find(gbk("余额不足")), std::string::npos) << withheld;
    EXPECT_NE(Taken(withheld).status.find('0'), std::string::npos);
    // Still 0.20, so the withheld message was not charged.
    EXPECT_EQ(sandbox_.balance("lowfund01"), "0.20");

    // With only 0.20 left, a further number is already refused when it is asked for.
    const std::string refused = getPhone(poor, "1005");
    EXPECT_NE(refused.find(gbk("余额不足")), std::string::npos) << refused;
    EXPECT_FALSE(hasNumberWord(refused)) << "shown to the user, not retried";
}

TEST_F(SandboxNumbers, AReleasedNumberGetsNoSms)
{
    const Taken taken(getPhone(demo_, "1001"));
    ASSERT_TRUE(taken.ok());
    const std::string released =
        demo_.action(RequestKind::Changing, "cancelRecv", {{"phone", taken.phone}, {"sid", "1001"}});
    EXPECT_EQ(Taken(released).status, "1") << released;
    EXPECT_EQ(holdOf(taken.phone).state, "released");

    ASSERT_TRUE(sandbox_.advanceClock(sandbox_.smsDelaySeconds()));
    EXPECT_TRUE(holdOf(taken.phone).message.empty());
    EXPECT_NE(Taken(getMessage(demo_, "1001", taken.phone)).status.find('0'), std::string::npos);
    EXPECT_EQ(balance(), "100.00");

    const std::string again =
        demo_.action(RequestKind::Changing, "cancelRecv", {{"phone", taken.phone}, {"sid", "1001"}});
    EXPECT_NE(Taken(again).status.find('0'), std::string::npos) << again;
}

TEST_F(SandboxNumbers, ReleaseAllSaysOperationSuccessOnlyWhenSomethingWasReleased)
{
    // With nothing held, the answer must differ from the success words. The last check repeats
    // this once everything has been released.
    EXPECT_NE(cancelAll(demo_), gbk("操作成功"));
    ASSERT_TRUE(Taken(getPhone(demo_, "1001")).ok());
    ASSERT_TRUE(Taken(getPhone(demo_, "1002")).ok());
    EXPECT_EQ(cancelAll(demo_), gbk("操作成功"));
    // The sandbox is new and only demo01 took numbers in it, so every hold listed must be
    // released.
    for (const SandboxHold& hold : sandbox_.holds()) {
        EXPECT_EQ(hold.state, "released");
    }
    EXPECT_NE(cancelAll(demo_), gbk("操作成功"));
}

TEST_F(SandboxNumbers, ABlacklistedNumberStaysAwayFromItsProject)
{
    const Taken taken(getPhone(demo_, "1001"));
    ASSERT_TRUE(taken.ok());
    const std::string answer = demo_.action(RequestKind::Changing, "addBlacklist",
                                            {{"sid", "1001"}, {"phone", taken.phone}, tokenSlot()});
    EXPECT_EQ(Taken(answer).status, "1") << answer;
    EXPECT_EQ(holdOf(taken.phone).state, "blacklisted");

    const std::string refused = getPhone(demo_, "1001", {{"phone", taken.phone}});
    EXPECT_FALSE(Taken(refused).ok());
    EXPECT_TRUE(hasNumberWord(refused)) << refused;
    EXPECT_TRUE(Taken(getPhone(demo_, "1002", {{"phone", taken.phone}})).ok())
        << "other projects may have it";

    const std::string unknown = demo_.action(RequestKind::Changing, "addBlacklist",
                                             {{"sid", "1001"}, {"phone", "12345"}, tokenSlot()});
    EXPECT_NE(Taken(unknown).status.find('0'), std::string::npos) << unknown;
}

// Uses no fixture because the sandbox needs its own options before it starts.
TEST(SandboxNumberExpiry, AWaitingNumberWithoutSmsGoesBackAfterTwentyMinutes)
{
    SandboxOptions options;
    options.smsDelaySeconds = 3600; // the SMS would come later than the hold lasts
    const SandboxProcess sandbox(options);
    ASSERT_TRUE(sandbox.started()) << sandbox.error();
    const PlatformClient demo = sandbox.loggedIn("demo01", "demo123456");
    const Taken taken(getPhone(demo, "1001"));
    ASSERT_TRUE(taken.ok());

    // After 1140 seconds the hold still waits; the further 60 make 1200, or twenty minutes, and it
    // has expired.
    ASSERT_TRUE(sandbox.advanceClock(19 * 60));
    // Only one number has been taken so far, so the first entry is the hold in question.
    EXPECT_EQ(sandbox.holds().at(0).state, "waiting");
    ASSERT_TRUE(sandbox.advanceClock(60));
    EXPECT_EQ(sandbox.holds().at(0).state, "expired");
    // An expired hold gets no SMS, so reading it is refused like a number that was released.
    EXPECT_NE(Taken(getMessage(demo, "1001", taken.phone)).status.find('0'), std::string::npos);
    EXPECT_TRUE(Taken(getPhone(demo, "1002", {{"phone", taken.phone}})).ok()) << "free again";
}

} // namespace
} // namespace orvane
