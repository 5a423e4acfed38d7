// Polling passes: received messages, the time-out, the balance refusal, multi-receive, and
// passes that race with operations emptying or changing the list.
#include "receive/Polling.h"

#include "receive/Acquisition.h"
#include "receive/NumberOperations.h"
#include "receive/ReceiveStatus.h"
#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

#include <future>
#include <map>

namespace orvane {
namespace {

using test::gbk;
using test::PlatformCall;

class PollingTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform.setScript([this](const PlatformCall& call) -> std::string {
            const std::lock_guard lock(mutex);
            if (call.name == "getMessage") {
                const auto found = messages.find(*call.value("phone"));
                return found == messages.end() ? "0|尚未收到短信，请稍后再试" : found->second;
            }
            if (call.name == "getPhone") {
                return phoneAnswer;
            }
            return "1|ok";
        });
        settings.intervalText = "8";
        settings.timeoutText = "10";
    }

    void answerMessage(const std::string& phone, const std::string& answer)
    {
        const std::lock_guard lock(mutex);
        messages[phone] = answer;
    }

    RowId waiting(const std::string& phone, std::string status = {})
    {
        ReceiveRow row;
        row.phone = phone;
        row.status = status.empty() ? waitingStatus(1) : std::move(status);
        row.projectId = "1001";
        return list.append(row);
    }

    std::vector<std::string> requested(const std::string& action) const
    {
        std::vector<std::string> phones;
        for (const PlatformCall& call : platform.calls()) {
            if (call.name == action) {
                phones.push_back(call.value("phone").value_or("<none>"));
            }
        }
        return phones;
    }

    std::mutex mutex;
    std::map<std::string, std::string> messages;
    std::string phoneAnswer = "1|13900000001|广东 深圳|9";
    test::ScriptedPlatform platform;
    PlatformClient client = platform.client();
    ReceiveList list;
    PollSettings settings;
};

TEST_F(PollingTest, WaitingNumbersArePolledInListOrderOncePerPass)
{
    waiting("13900000001");
    waiting("13900000002");
    const PollResult result = pollPass(client, list, settings);
    EXPECT_EQ(result.requests, 2);
    EXPECT_EQ(requested("getMessage"), (std::vector<std::string>{"13900000001", "13900000002"}));
    const PlatformCall first = platform.calls().front();
    EXPECT_EQ(first.query, "action=getMessage&sid=1001&phone=13900000001&token=tok123&author=");
    for (const ReceiveRow& row : list.rows()) {
        EXPECT_EQ(row.status, gbk("正在第2次获取短信"));
    }
    EXPECT_TRUE(result.received.empty());
}

TEST_F(PollingTest, ReceivedMessageShowsTextAndCodeAndAsksForCopyAndSound)
{
    const RowId id = waiting("13900000001");
    answerMessage("13900000001", "1|您的验证码是 123456，</br>请勿泄露");
    settings.copyCode = true;
    settings.playSound = true;
    const PollResult result = pollPass(client, list, settings);
    const ReceiveRow row = *list.row(id);
    EXPECT_EQ(row.status, gbk("成功"));
    EXPECT_EQ(row.message, gbk("您的验证码是123456，请勿泄露"));
    EXPECT_EQ(row.code, "123456");
    ASSERT_EQ(result.received.size(), 1u);
    EXPECT_EQ(result.received[0].row, id);
    EXPECT_EQ(result.received[0].code, "123456");
    EXPECT_TRUE(result.received[0].copy);
    EXPECT_TRUE(result.received[0].sound);

    // Received rows are not polled again.
    pollPass(client, list, settings);
    EXPECT_EQ(requested("getMessage").size(), 1u);
}

TEST_F(PollingTest, EachMessageGetsOnlyItsOwnCode)
{
    const RowId first = waiting("13900000001");
    const RowId second = waiting("13900000002");
    const RowId third = waiting("13900000003");
    answerMessage("13900000001", "1|验证码 4711 ，勿告诉他人");
    answerMessage("13900000002", "1|欢迎使用本服务");
    answerMessage("13900000003", "");
    settings.copyCode = true;
    const PollResult result = pollPass(client, list, settings);
    EXPECT_EQ(list.row(first)->code, "4711");
    EXPECT_EQ(list.row(second)->code, gbk("请更换识别方式"));
    EXPECT_EQ(list.row(second)->status, gbk("成功"));
    // An empty answer right after received rows counts as not received.
    EXPECT_EQ(list.row(third)->status, gbk("正在第2次获取短信"));
    EXPECT_EQ(list.row(third)->message, "");
    ASSERT_EQ(result.received.size(), 2u);
    EXPECT_EQ(result.received[1].code, ""); // copying it empties the clipboard
    EXPECT_TRUE(result.received[1].copy);
    EXPECT_FALSE(result.received[1].sound);
}

TEST_F(PollingTest, MessageOfOneByteLeavesTheRowWaitingUncounted)
{
    const RowId id = waiting("13900000001", gbk("正在第4次获取短信"));
    answerMessage("13900000001", "1|a b");
    EXPECT_EQ(pollPass(client, list, settings).received.size(), 1u); // "ab" is two bytes

    const RowId other = waiting("13900000002", gbk("正在第4次获取短信"));
    answerMessage("13900000002", "1| x ");
    EXPECT_TRUE(pollPass(client, list, settings).received.empty());
    EXPECT_EQ(list.row(other)->status, gbk("正在第4次获取短信"));
    EXPECT_EQ(list.row(id)->message, "ab");
}

TEST_F(PollingTest, ManualModeUsesTheProjectsRule)
{
    const RowId id = waiting("13900000001");
    answerMessage("13900000001", "1|您的验证码是8841，5分钟内有效");
    settings.mode = ExtractionMode::Manual;
    settings.rules = {{"4", "1001", gbk("验证码是"), gbk("，")}};
    pollPass(client, list, settings);
    EXPECT_EQ(list.row(id)->code, "8841");
}

TEST(PollTimeOut, CountsPollsTimesTheInterval)
{
    struct Case {
        long long polls;
        int interval;
        int timeoutMinutes;
        bool timedOut;
    };
    const std::vector<Case> cases = {
        {75, 8, 10, false},      {76, 8, 10, true},
        {2, 8, 0, true},         {1, 8, 0, true},
        {1000000, 0, 10, false}, {60, 10, 10, false},
        {61, 10, 10, true},      {2147483648LL, 2147483647, 2147483647, true},
        {5, -8, 0, false},       {1, 0, -1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pollTimedOut(c.polls, c.interval, c.timeoutMinutes), c.timedOut)
            << c.polls << " x " << c.interval << " vs " << c.timeoutMinutes;
    }
}

TEST(PollTimer, PeriodIsTheIntervalInMilliseconds)
{
    const std::vector<std::pair<std::string, int>> cases = {
        {"8", 8000}, {"1", 1000}, {"0", 0}, {"", 0}, {"abc", 0}, {"-5", 0}, {"99999999999", 2147483647},
    };
    for (const auto& [text, period] : cases) {
        EXPECT_EQ(pollingPeriodMs(text), period) << text;
    }
}

TEST_F(PollingTest, NumberWaitingTooLongIsReleased)
{
    const RowId late = waiting("13900000001", gbk("正在第75次获取短信"));
    const RowId early = waiting("13900000002", gbk("正在第74次获取短信"));
    pollPass(client, list, settings);
    EXPECT_EQ(list.row(late)->status, gbk("超时释放"));
    EXPECT_EQ(list.row(early)->status, gbk("正在第75次获取短信"));
    EXPECT_EQ(requested("cancelRecv"), std::vector<std::string>{"13900000001"});

    // Released numbers are polled no more.
    pollPass(client, list, settings);
    EXPECT_EQ(list.row(early)->status, gbk("超时释放"));
    EXPECT_EQ(requested("getMessage"),
              (std::vector<std::string>{"13900000001", "13900000002", "13900000002"}));
}

TEST_F(PollingTest, TimeOutOfZeroReleasesAtTheFirstPollAndIntervalZeroNever)
{
    const RowId id = waiting("13900000001");
    settings.timeoutText = "0";
    pollPass(client, list, settings);
    EXPECT_EQ(list.row(id)->status, gbk("超时释放"));

    const RowId patient = waiting("13900000002", gbk("正在第9999次获取短信"));
    settings.intervalText = "";
    settings.timeoutText = "10";
    pollPass(client, list, settings);
    EXPECT_EQ(list.row(patient)->status, gbk("正在第10000次获取短信"));
}

TEST_F(PollingTest, FailedTransportCountsAsNotReceived)
{
    const RowId id = waiting("13900000001", gbk("正在第75次获取短信"));
    const PlatformClient unreachable(
        {"http://127.0.0.1:" + std::to_string(support::closedPort()) + "/api/", ""}, "582716",
        Credentials{"u", "p", "t"});
    pollPass(unreachable, list, settings);
    // Timed out, but the platform never heard of the release: the number stays, marked.
    EXPECT_EQ(list.row(id)->status, gbk("释放失败"));

    // The next pass against a server that answers releases it, and then it leaves the list.
    pollPass(client, list, settings);
    EXPECT_EQ(requested("cancelRecv").size(), 1u);
    EXPECT_TRUE(requested("getMessage").empty());
    EXPECT_FALSE(list.row(id));
}

TEST_F(PollingTest, BalanceRefusalBecomesTheStatusAndCountingRestarts)
{
    const RowId id = waiting("13900000001", gbk("正在第40次获取短信"));
    answerMessage("13900000001", "0|余额不足，请充值后获取短信");
    pollPass(client, list, settings);
    EXPECT_EQ(list.row(id)->status, gbk("0|余额不足，请充值后获取短信"));
    EXPECT_TRUE(requested("cancelRecv").empty());

    // Still polled; the next plain refusal starts again at 1 + 1.
    answerMessage("13900000001", "0|尚未收到短信");
    pollPass(client, list, settings);
    EXPECT_EQ(list.row(id)->status, gbk("正在第1次获取短信"));
    EXPECT_EQ(requested("getMessage").size(), 2u);
}

TEST_F(PollingTest, FinishedRowsAreNeverPolled)
{
    for (const char* status : {"成功", "超时释放", "已加黑", "第1次已完成"}) {
        waiting("13900000001", gbk(status));
    }
    ReceiveRow noStatus;
    noStatus.phone = "13900000001";
    list.append(noStatus);
    ReceiveRow noNumber;
    noNumber.status = waitingStatus(1);
    list.append(noNumber);
    const PollResult result = pollPass(client, list, settings);
    EXPECT_EQ(result.requests, 0);
    EXPECT_TRUE(platform.calls().empty());
}

TEST_F(PollingTest, MultiReceiveObtainsTheNumberAgainInANewRow)
{
    settings.multiReceive = true;
    const RowId id = waiting("13900000001");
    answerMessage("13900000001", "1|验证码 4711 。");
    const PollResult result = pollPass(client, list, settings);
    EXPECT_EQ(list.row(id)->status, gbk("第1次已完成"));
    EXPECT_EQ(list.row(id)->code, "4711");
    EXPECT_EQ(result.timerPeriodMs, std::optional<int>(8000));

    const std::vector<ReceiveRow> rows = list.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].position, "2");
    EXPECT_EQ(rows[1].phone, "13900000001");
    EXPECT_EQ(rows[1].location, gbk("广东 深圳"));
    EXPECT_EQ(rows[1].status, gbk("正在第1次获取短信"));
    EXPECT_EQ(rows[1].projectId, "1001");
    const PlatformCall again = platform.calls().back();
    EXPECT_EQ(again.query, "action=getPhone&sid=1001&token=tok123&qx=1&phone=13900000001");
    // The new row waits for the next pass.
    EXPECT_EQ(requested("getMessage").size(), 1u);

    // Received again on the new row: the position of that row names the reception.
    pollPass(client, list, settings);
    EXPECT_EQ(list.rows()[1].status, gbk("第2次已完成"));
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(PollingTest, MultiReceiveFailureLeavesOnlyTheDoneMark)
{
    settings.multiReceive = true;
    phoneAnswer = "0|该号码正在被占用";
    const RowId id = waiting("13900000001", gbk("成功"));
    const PollResult result = pollPass(client, list, settings);
    EXPECT_EQ(list.row(id)->status, gbk("第1次已完成"));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_FALSE(result.timerPeriodMs.has_value());
}

TEST_F(PollingTest, MultiReceiveWithoutANumberStopsThePass)
{
    settings.multiReceive = true;
    const RowId nameless = list.append(ReceiveRow{0, "1", "", "", "", "", gbk("成功"), "1001"});
    waiting("13900000002");
    const PollResult result = pollPass(client, list, settings);
    EXPECT_EQ(result.message,
              (UserMessage{gbk("无法识别上次手机号,已停止多次获取短信任务"), MessageIcon::Information}));
    EXPECT_TRUE(platform.calls().empty());
    EXPECT_EQ(list.row(nameless)->status, gbk("成功"));
}

TEST_F(PollingTest, MultiReceiveStepIsSkippedAfterABalanceRefusal)
{
    settings.multiReceive = true;
    waiting("13900000001");
    const RowId received = waiting("13900000002", gbk("成功"));
    answerMessage("13900000001", "0|余额不足，请充值后获取短信");
    pollPass(client, list, settings);
    // Taken again at its own step (position 2), not at the refused row's.
    EXPECT_EQ(list.row(received)->status, gbk("第2次已完成"));
    EXPECT_EQ(requested("getPhone"), std::vector<std::string>{"13900000002"});
}

TEST_F(PollingTest, EachMessageIsHandedOverBeforeTheNextRowIsPolled)
{
    waiting("13900000001");
    waiting("13900000002");
    answerMessage("13900000001", "1|验证码 1111 。");
    answerMessage("13900000002", "1|验证码 2222 。");
    settings.copyCode = true;
    std::vector<std::pair<std::string, std::size_t>> handed; // code, getMessage calls by then
    const PollResult result = pollPass(client, list, settings, [&](const ReceivedCode& received) {
        handed.emplace_back(received.code, requested("getMessage").size());
        EXPECT_TRUE(received.copy);
    });
    EXPECT_EQ(handed, (std::vector<std::pair<std::string, std::size_t>>{{"1111", 1}, {"2222", 2}}));
    EXPECT_EQ(result.received.size(), 2u);
}

// Holds the platform's answer to getMessage until the test lets it go.
class HeldPollTest : public PollingTest {
protected:
    void holdMessageAnswers(const std::string& answer)
    {
        platform.setScript([this, answer](const PlatformCall& call) -> std::string {
            if (call.name == "getMessage") {
                arrived.set_value();
                release.get_future().wait();
                return answer;
            }
            return call.name == "getPhone" ? phoneAnswer : "1|ok";
        });
    }

    std::promise<void> arrived;
    std::promise<void> release;
};

TEST_F(HeldPollTest, PassDoesNotTouchOrBringBackRowsOfAnEmptiedList)
{
    waiting("13900000001", gbk("正在第75次获取短信")); // its poll would time it out
    holdMessageAnswers("1|验证码4711。");
    settings.multiReceive = true;
    auto pass = std::async(std::launch::async, [&] { return pollPass(client, list, settings); });
    arrived.get_future().wait();

    // A new acquisition empties the list while the pass waits for its answer.
    releaseWaitingAndEmpty(client, list);
    const RowId fresh = waiting("13900000009");
    release.set_value();
    const PollResult result = pass.get();

    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.row(fresh)->status, gbk("正在第1次获取短信"));
    EXPECT_TRUE(result.received.empty());
    EXPECT_TRUE(requested("getPhone").empty());
    EXPECT_EQ(requested("getMessage"), std::vector<std::string>{"13900000001"});
}

TEST_F(HeldPollTest, TimedOutPassDoesNotReleaseARowOthersRemovedOrMarked)
{
    const RowId removed = waiting("13900000001", gbk("正在第75次获取短信"));
    holdMessageAnswers("0|尚未收到短信");
    auto pass = std::async(std::launch::async, [&] { return pollPass(client, list, settings); });
    arrived.get_future().wait();
    list.remove(removed);
    release.set_value();
    pass.get();
    EXPECT_TRUE(requested("cancelRecv").empty());
}

TEST_F(HeldPollTest, LateAnswerDoesNotOverwriteABlacklistedRow)
{
    const RowId id = waiting("13900000001");
    holdMessageAnswers("1|验证码4711。");
    auto pass = std::async(std::launch::async, [&] { return pollPass(client, list, settings); });
    arrived.get_future().wait();
    list.update(id, [](ReceiveRow& row) { row.status = statusBlacklisted(); });
    release.set_value();
    EXPECT_TRUE(pass.get().received.empty());
    EXPECT_EQ(list.row(id)->status, gbk("已加黑"));
    EXPECT_EQ(list.row(id)->code, "");
}

TEST_F(HeldPollTest, NumberObtainedAgainForAnEmptiedListIsGivenBack)
{
    settings.multiReceive = true;
    waiting("13900000001", gbk("成功"));
    std::promise<void> phoneArrived;
    std::promise<void> phoneRelease;
    platform.setScript([&](const PlatformCall& call) -> std::string {
        if (call.name == "getPhone") {
            phoneArrived.set_value();
            phoneRelease.get_future().wait();
            return "1|13900000001|x|3";
        }
        return "1|ok";
    });
    auto pass = std::async(std::launch::async, [&] { return pollPass(client, list, settings); });
    phoneArrived.get_future().wait();
    list.clear();
    phoneRelease.set_value();
    const PollResult result = pass.get();
    EXPECT_EQ(list.size(), 0u);
    EXPECT_FALSE(result.timerPeriodMs.has_value());
    EXPECT_EQ(requested("cancelRecv"), std::vector<std::string>{"13900000001"});
}

} // namespace
} // namespace orvane
