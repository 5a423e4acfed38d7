// Reception end to end against the running sandbox: numbers obtained, SMS delivered through the
// control endpoint, polling passes, the time-out on the sandbox's clock, and the number operations.
#include "receive/Acquisition.h"
#include "receive/NumberOperations.h"
#include "receive/Polling.h"
#include "receive/ReceiveStatus.h"
#include "store/CodeMarkers.h"
#include "support/SandboxProcess.h"
#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using support::SandboxHold;
using support::SandboxProcess;
using test::gbk;

// googletest builds a new fixture for each test, so no hold, balance or clock setting carries over
// from one test to the next. The sandbox is declared first and therefore destroyed last, after the
// client that talks to it.
class ReceptionSandboxTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a sandbox that did not
        // start is reported once, with its own error text.
        ASSERT_TRUE(sandbox.started()) << sandbox.error();
        client = sandbox.loggedIn("demo01", "demo123456");
        ASSERT_FALSE(client.credentials().token.empty()) << sandbox.output();
        settings.intervalText = "8";
        // The time-out is given in minutes and the interval in seconds, so 10 stands for 600
        // seconds and no test times out unless it lowers the value.
        settings.timeoutText = "10";
    }

    // Takes the numbers with the interval the polling settings hold, so the timer period of the
    // outcome and the time-out sum of pollPass rest on the same 8 seconds. The list is the
    // fixture's, so a second call meets the rows of the first.
    AcquisitionOutcome obtain(const std::string& count, const std::string& project = "[1001]")
    {
        AcquisitionInput input;
        input.countText = count;
        input.projectText = gbk(project);
        input.operatorText = gbk("不限运营商");
        input.regionModeText = gbk("不限地区");
        input.regionLevelText = gbk("按省筛选");
        input.intervalText = settings.intervalText;
        // Neither callback does anything. The second is handed a duration and returns at once, so
        // no real time is spent in it.
        return obtainNumbers(client, list, input,
                             {[] {},
                              [](std::chrono::milliseconds) {
                              }});
    }

    std::optional<SandboxHold> holdOf(const std::string& phone) const
    {
        // One phone can have several holds, for example after it was released and taken again. The
        // loop runs on after a match so that the last one wins.
        std::optional<SandboxHold> latest;
        for (const SandboxHold& hold : sandbox.holds()) {
            if (hold.phone == phone) {
                latest = hold;
            }
        }
        return latest;
    }

    SandboxProcess sandbox;
    PlatformClient client;
    ReceiveList list;
    PollSettings settings;
};

TEST_F(ReceptionSandboxTest, TwoNumbersReceiveTheirCodesInOnePass)
{
    const AcquisitionOutcome outcome = obtain("2");
    ASSERT_FALSE(outcome.message.has_value()) << gbkToUtf8(outcome.message->text);
    // An interval text of 8 seconds comes back as 8000 milliseconds.
    EXPECT_EQ(outcome.timerPeriodMs, std::optional<int>(8000));
    std::vector<ReceiveRow> rows = list.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0].phone, rows[1].phone);
    EXPECT_FALSE(rows[0].location.empty());

    // Nothing has arrived yet: both keep waiting.
    EXPECT_TRUE(pollPass(client, list, settings).received.empty());
    // A new row starts at the first poll, and one pass without an SMS moves it to the second.
    EXPECT_EQ(list.rows()[1].status, waitingStatus(2));

    ASSERT_TRUE(sandbox.deliver(rows[0].phone, gbk("【测试】您的验证码是 246810，5分钟内有效")));
    ASSERT_TRUE(sandbox.deliver(rows[1].phone, gbk("验证码：97531，请勿泄露")));
    settings.copyCode = true;
    const PollResult result = pollPass(client, list, settings);
    ASSERT_EQ(result.received.size(), 2u);
    EXPECT_EQ(result.received[0].code, "246810");
    EXPECT_EQ(result.received[1].code, "97531");

    rows = list.rows();
    EXPECT_EQ(rows[0].status, gbk("成功"));
    EXPECT_EQ(rows[0].code, "246810");
    // The delivered text has a space before 246810 and the stored one has not: spaces are taken
    // out of the message before it reaches the row.
    EXPECT_EQ(rows[0].message, gbk("【测试】您的验证码是246810，5分钟内有效"));
    EXPECT_EQ(rows[1].status, gbk("成功"));
    EXPECT_EQ(rows[1].code, "97531");
    EXPECT_EQ(holdOf(rows[0].phone)->state, "received");
}

TEST_F(ReceptionSandboxTest, TemplateMessageArrivesOnTheSandboxClock)
{
    ASSERT_FALSE(obtain("1").message.has_value());
    const std::string phone = list.rows().front().phone;
    // No SMS is delivered by hand here. Moving the clock by the sandbox's own delay makes its
    // template message due, so the expected code has to be read from the hold.
    ASSERT_TRUE(sandbox.advanceClock(sandbox.smsDelaySeconds()));
    const PollResult result = pollPass(client, list, settings);
    ASSERT_EQ(result.received.size(), 1u);
    EXPECT_EQ(result.received[0].code, holdOf(phone)->code);
    EXPECT_EQ(list.rows().front().code, holdOf(phone)->code);
}

TEST_F(ReceptionSandboxTest, NumberIsReleasedAfterTheTimeOutOfPolls)
{
    settings.timeoutText = "1"; // 60 seconds: the 7th unsuccessful poll makes 8 x 8 > 60
    ASSERT_FALSE(obtain("1").message.has_value());
    const RowId id = list.rows().front().id;
    const std::string phone = list.rows().front().phone;
    int passes = 0;
    // The row starts at count 1. Six passes bring it to 7, and 7 x 8 = 56 is still within 60
    // seconds; the seventh brings it to 8, and 64 is over. The limit of 20 passes ends the loop if
    // the time-out never comes.
    while (list.row(id)->status != statusTimedOut() && passes < 20) {
        ASSERT_TRUE(sandbox.advanceClock(8)); // one timer tick on the sandbox's clock
        pollPass(client, list, settings);
        ++passes;
    }
    EXPECT_EQ(passes, 7);
    EXPECT_EQ(list.row(id)->status, gbk("超时释放"));
    EXPECT_EQ(holdOf(phone)->state, "released");

    // Its SMS falls due later; the released number is neither polled nor charged.
    const std::string balance = sandbox.balance("demo01");
    ASSERT_TRUE(sandbox.advanceClock(sandbox.smsDelaySeconds()));
    // The timed-out row is still in the list, so zero requests shows that its status keeps it from
    // being polled, not that the row is gone.
    EXPECT_EQ(pollPass(client, list, settings).requests, 0);
    EXPECT_EQ(sandbox.balance("demo01"), balance);
}

TEST_F(ReceptionSandboxTest, ReleaseAllGivesEveryNumberBack)
{
    ASSERT_FALSE(obtain("3").message.has_value());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(releaseAll(client, list), Outcome::success(UserMessage{gbk("操作成功")}));
    EXPECT_EQ(list.size(), 0u);
    for (const SandboxHold& hold : sandbox.holds()) {
        EXPECT_EQ(hold.state, "released") << hold.phone;
    }
    EXPECT_EQ(releaseAll(client, list), Outcome::refused({gbk("当前没有可以释放的手机号")}));
}

TEST_F(ReceptionSandboxTest, NewAcquisitionGivesBackWhatWaitsAndDropsWhatArrived)
{
    ASSERT_FALSE(obtain("2").message.has_value());
    // Copied before the second acquisition, which removes these rows from the list; their phones
    // are needed afterwards to look up the holds.
    const std::vector<ReceiveRow> first = list.rows();
    ASSERT_TRUE(sandbox.deliver(first[0].phone, gbk("验证码123456，请查收")));
    pollPass(client, list, settings);
    ASSERT_EQ(list.rows()[0].status, gbk("成功"));

    ASSERT_FALSE(obtain("1").message.has_value());
    // Only the new number is listed. The received hold keeps its state, while the one still
    // waiting was released on the platform.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(holdOf(first[0].phone)->state, "received");
    EXPECT_EQ(holdOf(first[1].phone)->state, "released");
}

TEST_F(ReceptionSandboxTest, ReleaseAndBlacklistReachThePlatform)
{
    ASSERT_FALSE(obtain("3").message.has_value());
    const std::vector<ReceiveRow> rows = list.rows();
    // An empty result means that nothing speaks against releasing this row.
    ASSERT_FALSE(checkReleaseOne(rows[0]).has_value());
    releaseOne(client, list, rows[0]);
    EXPECT_EQ(holdOf(rows[0].phone)->state, "released");
    blacklistOne(client, list, rows[1]);
    EXPECT_EQ(holdOf(rows[1].phone)->state, "blacklisted");
    blacklistAll(client, list);
    EXPECT_EQ(holdOf(rows[2].phone)->state, "blacklisted");
    // Three numbers were obtained and one blacklisted row remains, so the three calls together
    // took two rows out of the list.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.rows().front().status, gbk("已加黑"));
}

TEST_F(ReceptionSandboxTest, MultiReceiveTakesTheSameNumberAgain)
{
    settings.multiReceive = true;
    ASSERT_FALSE(obtain("1").message.has_value());
    const std::string phone = list.rows().front().phone;
    ASSERT_TRUE(sandbox.deliver(phone, gbk("验证码111111，请查收")));
    const PollResult first = pollPass(client, list, settings);
    EXPECT_EQ(first.timerPeriodMs, std::optional<int>(8000));
    // The finished row stays and a waiting row for the same phone follows it, so the list grows by
    // one with each SMS.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.rows()[0].status, gbk("第1次已完成"));
    EXPECT_EQ(list.rows()[1].phone, phone);

    ASSERT_TRUE(sandbox.deliver(phone, gbk("验证码222222，请查收")));
    pollPass(client, list, settings);
    const std::vector<ReceiveRow> rows = list.rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].code, "222222");
    EXPECT_EQ(rows[1].status, gbk("第2次已完成"));
    // The completed ordinal goes on from 1 to 2 across the rows, while the poll count of each new
    // row starts again at 1.
    EXPECT_EQ(rows[2].status, waitingStatus(1));
}

TEST_F(ReceptionSandboxTest, ParticularNumberComesBackWithItsHold)
{
    ASSERT_FALSE(obtain("1").message.has_value());
    const std::string phone = list.rows().front().phone;
    releaseAll(client, list);

    const AcquisitionOutcome outcome =
        obtainParticularNumber(client, list, phone, gbk("[1001]淘金商城(0.5)"), {[] {}, {}});
    EXPECT_EQ(outcome.message, (UserMessage{gbk("获取成功")}));
    ASSERT_EQ(list.size(), 1u);
    // The phone now has two holds, the released one and the new one. holdOf returns the later, so
    // the position must carry the id of the new hold.
    EXPECT_EQ(list.rows().front().position, "1#" + holdOf(phone)->id);
    EXPECT_EQ(holdOf(phone)->state, "waiting");
}

TEST_F(ReceptionSandboxTest, RuleDerivedFromOneMessageReadsTheNext)
{
    // This project's SMS carries an order number before the code, which the fixed pattern takes.
    ASSERT_FALSE(obtain("1", "[1006]").message.has_value());
    ASSERT_TRUE(sandbox.advanceClock(sandbox.smsDelaySeconds()));
    pollPass(client, list, settings);
    const ReceiveRow sample = list.rows().front();
    const std::string code = holdOf(sample.phone)->code;
    // Makes sure the fixed pattern really gets this message wrong. If it were right, the manual
    // rule below would prove nothing.
    EXPECT_NE(sample.code, code);

    const CodeMarkers markers = markersForChoice(sample.message, code, codeCandidates(sample.message));
    settings.mode = ExtractionMode::Manual;
    // The second field is the project the rule belongs to and has to match the 1006 obtained next.
    settings.rules = {{"4", "1006", markers.before, markers.after}};
    ASSERT_FALSE(obtain("1", "[1006]").message.has_value());
    ASSERT_TRUE(sandbox.advanceClock(sandbox.smsDelaySeconds()));
    pollPass(client, list, settings);
    // The second acquisition dropped the received sample row, so the front row is the new number
    // with an SMS the rule has not seen.
    const ReceiveRow next = list.rows().front();
    EXPECT_EQ(next.status, gbk("成功"));
    EXPECT_EQ(next.code, holdOf(next.phone)->code);
}

} // namespace
} // namespace orvane
