// "获取号码" and "获取指定号码": the attempts, the checks, and the release-then-empty rule.
#include "receive/Acquisition.h"

#include "receive/ReceiveStatus.h"
#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

#include <atomic>

namespace orvane {
namespace {

using test::gbk;
using test::PlatformCall;

class AcquisitionTest : public testing::Test {
protected:
    AcquisitionInput input(std::string count = "1") const
    {
        AcquisitionInput in;
        in.countText = std::move(count);
        in.projectText = gbk("[1001]淘金商城(0.5)");
        in.operatorText = gbk("不限运营商");
        in.regionModeText = gbk("不限地区");
        in.regionLevelText = gbk("按省筛选");
        in.intervalText = "8";
        return in;
    }

    AcquisitionHooks hooks()
    {
        return {[this] { ++stops; },
                [this](std::chrono::milliseconds pause) {
                    pauses.push_back(pause);
                }};
    }

    // Answers getPhone with the next of the given texts (the last one repeats).
    void answerPhones(std::vector<std::string> answers)
    {
        platform.setScript([answers = std::move(answers), next = std::make_shared<std::atomic<std::size_t>>(
                                                              0)](const PlatformCall& call) -> std::string {
            if (call.name != "getPhone") {
                return "1|ok";
            }
            const std::size_t index = (*next)++;
            return answers[std::min(index, answers.size() - 1)];
        });
    }

    std::size_t phoneRequests() const
    {
        const std::vector<std::string> names = platform.callNames();
        return static_cast<std::size_t>(std::count(names.begin(), names.end(), "getPhone"));
    }

    ReceiveRow listed(std::string phone, std::string status) const
    {
        ReceiveRow row;
        row.phone = std::move(phone);
        row.status = std::move(status);
        row.projectId = "900";
        return row;
    }

    test::ScriptedPlatform platform;
    PlatformClient client = platform.client();
    ReceiveList list;
    int stops = 0;
    std::vector<std::chrono::milliseconds> pauses;
};

TEST_F(AcquisitionTest, ObtainsTheCountAndStartsPolling)
{
    answerPhones({"1|13900000001|广东 深圳|1", "1|13900000002|北京 朝阳|2", "1|13900000003||3"});
    const AcquisitionOutcome outcome = obtainNumbers(client, list, input("3"), hooks());
    EXPECT_FALSE(outcome.message.has_value());
    EXPECT_EQ(outcome.timerPeriodMs, std::optional<int>(8000));
    EXPECT_EQ(outcome.requests, 3);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>(2, std::chrono::milliseconds(200)));

    const std::vector<ReceiveRow> rows = list.rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].position, "1");
    EXPECT_EQ(rows[0].phone, "13900000001");
    EXPECT_EQ(rows[0].location, gbk("广东 深圳"));
    EXPECT_EQ(rows[0].status, gbk("正在第1次获取短信"));
    EXPECT_EQ(rows[0].projectId, "1001");
    EXPECT_EQ(rows[0].message, "");
    EXPECT_EQ(rows[0].code, "");
    EXPECT_EQ(rows[2].position, "3");
}

TEST_F(AcquisitionTest, RefusalsAboutNumbersAreTriedNineteenTimesThenSaid)
{
    answerPhones({"0|暂无可用号码，请稍后再试"});
    const AcquisitionOutcome outcome = obtainNumbers(client, list, input("5"), hooks());
    EXPECT_EQ(outcome.message, (UserMessage{gbk("0|暂无可用号码，请稍后再试"), MessageIcon::Information}));
    EXPECT_EQ(outcome.requests, 19);
    EXPECT_EQ(phoneRequests(), 19u);
    EXPECT_EQ(pauses.size(), 18u);
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(outcome.timerPeriodMs, std::optional<int>(8000));
    EXPECT_EQ(outcome.lastRefusal, gbk("0|暂无可用号码，请稍后再试"));
}

TEST_F(AcquisitionTest, AttemptsCountRequestsNotNumbers)
{
    answerPhones({"1|13900000001||1", "0|暂无可用号码", "1|13900000002||2", "0|暂无可用号码"});
    const AcquisitionOutcome outcome = obtainNumbers(client, list, input("10"), hooks());
    EXPECT_EQ(outcome.requests, 19);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_FALSE(outcome.message.has_value()); // some came: nothing to explain
}

TEST_F(AcquisitionTest, CountAndProjectAreCheckedBeforeAnything)
{
    struct Case {
        std::string count;
        std::string project;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"11", gbk("[1001]淘金商城(0.5)"), gbk("一次只能获取10个手机号")},
        {"99", "", gbk("一次只能获取10个手机号")},
        {"10", gbk("您共收藏了（2)个项目"), gbk("请你先选择需要操作的项目！")},
        {"1", gbk("[]空"), gbk("请你先选择需要操作的项目！")},
        {"1", "1001]x[", gbk("请你先选择需要操作的项目！")},
    };
    list.append(listed("13900000009", waitingStatus(1)));
    for (const Case& c : cases) {
        AcquisitionInput in = input(c.count);
        in.projectText = c.project;
        const AcquisitionOutcome outcome = obtainNumbers(client, list, in, hooks());
        ASSERT_TRUE(outcome.message.has_value()) << c.count;
        EXPECT_EQ(outcome.message->text, c.message);
        EXPECT_EQ(outcome.message->icon, MessageIcon::None);
        EXPECT_FALSE(outcome.timerPeriodMs.has_value());
    }
    EXPECT_TRUE(platform.calls().empty());
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(AcquisitionTest, TenIsAcceptedAndAnEmptyCountStillObtainsOne)
{
    answerPhones({"1|13900000001||1"});
    EXPECT_FALSE(obtainNumbers(client, list, input("10"), hooks()).message.has_value());
    EXPECT_EQ(list.size(), 10u);

    for (const char* count : {"", "abc", "0"}) {
        const AcquisitionOutcome outcome = obtainNumbers(client, list, input(count), hooks());
        EXPECT_EQ(outcome.requests, 1) << count;
        EXPECT_EQ(list.size(), 1u) << count;
    }
}

TEST_F(AcquisitionTest, OtherRefusalsEndTheRunWithTheirText)
{
    answerPhones({"1|13900000001||1", "0|余额不足，请充值后再取"});
    const AcquisitionOutcome outcome = obtainNumbers(client, list, input("3"), hooks());
    ASSERT_TRUE(outcome.message.has_value());
    EXPECT_EQ(outcome.message->text, gbk("0|余额不足，请充值后再取"));
    EXPECT_EQ(outcome.message->icon, MessageIcon::Information);
    EXPECT_EQ(outcome.timerPeriodMs, std::optional<int>(8000));
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(AcquisitionTest, NumberOfTheWrongLengthIsShownNotAdded)
{
    answerPhones({"1|1390000|x|1"});
    const AcquisitionOutcome outcome = obtainNumbers(client, list, input("2"), hooks());
    ASSERT_TRUE(outcome.message.has_value());
    EXPECT_EQ(outcome.message->text, "1390000");
    EXPECT_EQ(list.size(), 0u);
}

TEST_F(AcquisitionTest, AnswerThatNeverCameEndsTheRunWithTheNetworkMessage)
{
    answerPhones({"1|13900000001||1", ""});
    const AcquisitionOutcome outcome = obtainNumbers(client, list, input("3"), hooks());
    EXPECT_EQ(outcome.message,
              (UserMessage{gbk("网络连接失败，请检查网络后重试"), MessageIcon::Information}));
    EXPECT_EQ(outcome.requests, 2);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.rows().front().phone, "13900000001");
}

TEST_F(AcquisitionTest, SuccessWithoutANumberAddsNoRowAndIsTriedAgain)
{
    // The text of such an answer is never taken for a number, nor sent as one later.
    for (const char* empty : {"1||号码不足", "1|号码池已空"}) {
        list.clear();
        answerPhones({empty, "1|13900000001|广东|1"});
        const AcquisitionOutcome outcome = obtainNumbers(client, list, input("1"), hooks());
        EXPECT_FALSE(outcome.message.has_value()) << empty;
        ASSERT_EQ(list.size(), 1u) << empty;
        EXPECT_EQ(list.rows().front().phone, "13900000001") << empty;
    }
    for (const PlatformCall& call : platform.calls()) {
        EXPECT_NE(call.value("phone"), std::optional<std::string>(gbk("号码池已空")));
    }
}

TEST_F(AcquisitionTest, IntervalSetsTheTimerPeriod)
{
    answerPhones({"1|13900000001||1"});
    for (const auto& [interval, period] :
         std::vector<std::pair<std::string, int>>{{"8", 8000}, {"", 0}, {"x", 0}, {"-2", 0}, {"3s", 3000}}) {
        AcquisitionInput in = input();
        in.intervalText = interval;
        EXPECT_EQ(obtainNumbers(client, list, in, hooks()).timerPeriodMs, std::optional<int>(period))
            << interval;
    }
}

TEST_F(AcquisitionTest, ChoicesGoIntoTheRequest)
{
    answerPhones({"1|13900000001||1"});
    AcquisitionInput in = input();
    in.operatorText = gbk("中国移动");
    in.regionModeText = gbk("包含地区");
    in.regionLevelText = gbk("按市筛选");
    in.locationText = gbk("深圳");
    obtainNumbers(client, list, in, hooks());
    const PlatformCall call = platform.calls().back();
    EXPECT_EQ(call.query, "action=getPhone&sid=1001&token=tok123&qx=1&phoneType=CMCC"
                          "&phonetope=%5B%E7%A7%BB%E5%8A%A8%5D&locationMatching=include&locationLevel=c"
                          "&location=%E6%B7%B1%E5%9C%B3");
}

TEST_F(AcquisitionTest, WaitingNumbersAreGivenBackAndTheListEmptied)
{
    list.append(listed("13900000011", gbk("成功")));
    list.append(listed("13900000012", gbk("超时释放")));
    list.append(listed("", gbk("正在第2次获取短信")));
    list.append(listed("13900000013", gbk("已加黑")));
    list.append(listed("13900000014", gbk("正在第3次获取短信")));
    answerPhones({"1|13900000001||1"});
    obtainNumbers(client, list, input("1"), hooks());

    std::vector<std::string> released;
    for (const PlatformCall& call : platform.calls()) {
        if (call.name == "cancelRecv") {
            released.push_back(*call.value("phone"));
            EXPECT_EQ(call.value("sid"), "900"); // the row's own project
        }
    }
    EXPECT_EQ(released, (std::vector<std::string>{"13900000012", "13900000013", "13900000014"}));
    EXPECT_EQ(platform.callNames().back(), "getPhone"); // every release before the new request
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.rows().front().phone, "13900000001");
    EXPECT_EQ(list.rows().front().position, "1");
}

TEST_F(AcquisitionTest, ParticularNumberIsCheckedOnBothSides)
{
    const std::string project = gbk("[1001]淘金商城(0.5)");
    EXPECT_EQ(checkParticularNumber("1390000000", project),
              (UserMessage{gbk("请填写正确的手机号"), MessageIcon::Information}));
    EXPECT_EQ(checkParticularNumber(gbk("一二三四五六"), project)->text, gbk("请填写正确的手机号"));
    EXPECT_EQ(checkParticularNumber("13900000001", gbk("您共收藏了（0)个项目")),
              (UserMessage{gbk("请先选择项目后操作")}));
    EXPECT_FALSE(checkParticularNumber("13900000001", project).has_value());

    EXPECT_EQ(obtainParticularNumber(client, list, "", project, hooks()).message,
              (UserMessage{gbk("请输入需要指定的手机号")}));
    EXPECT_EQ(obtainParticularNumber(client, list, "13900000001", "", hooks()).message,
              (UserMessage{gbk("请先选择项目后操作")}));
    EXPECT_TRUE(platform.calls().empty());
}

TEST_F(AcquisitionTest, ParticularNumberGetsItsOwnRowAndAFiveSecondTimer)
{
    list.append(listed("13900000014", gbk("正在第3次获取短信")));
    answerPhones({"1|13900000001|广东 深圳|42"});
    const AcquisitionOutcome outcome =
        obtainParticularNumber(client, list, "13900000001", gbk("[1001]淘金商城(0.5)"), hooks());
    EXPECT_EQ(outcome.message, (UserMessage{gbk("获取成功")}));
    EXPECT_EQ(outcome.timerPeriodMs, std::optional<int>(5000));
    EXPECT_EQ(stops, 1);
    ASSERT_EQ(list.size(), 1u);
    const ReceiveRow row = list.rows().front();
    EXPECT_EQ(row.position, "1#42");
    EXPECT_EQ(row.phone, "13900000001");
    EXPECT_EQ(row.status, waitingStatus(1));
    EXPECT_EQ(row.projectId, "1001");

    const std::vector<PlatformCall> calls = platform.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "cancelRecv");
    EXPECT_EQ(calls[1].query, "action=getPhone&sid=1001&token=tok123&qx=1&phone=13900000001");
}

TEST_F(AcquisitionTest, FailedParticularNumberSaysWhy)
{
    const std::string project = gbk("[1001]淘金商城(0.5)");
    list.append(listed("13900000014", gbk("正在第3次获取短信")));
    const UserMessage network{gbk("网络连接失败，请检查网络后重试"), MessageIcon::Information};
    const std::vector<std::pair<std::string, Outcome>> cases{
        {"0|该号码已被你加入黑名单",
         Outcome::refused({gbk("0|该号码已被你加入黑名单"), MessageIcon::Information})},
        {"1|号码池已空", Outcome::refused({gbk("1|号码池已空"), MessageIcon::Information})},
        {"", {OutcomeKind::NoAnswer, network}},
    };
    for (const auto& [answer, expected] : cases) {
        answerPhones({answer});
        const AcquisitionOutcome outcome =
            obtainParticularNumber(client, list, "13900000001", project, hooks());
        EXPECT_EQ(static_cast<const Outcome&>(outcome), expected) << answer;
        EXPECT_FALSE(outcome.timerPeriodMs.has_value()) << answer;
        EXPECT_EQ(list.size(), 0u) << answer;
    }
}

TEST_F(AcquisitionTest, ParticularNumberLosesSpacesAndHyphensNeverDigits)
{
    const std::string project = gbk("[1001]淘金商城(0.5)");
    EXPECT_EQ(particularNumber("138 0013-8000"), "13800138000");
    EXPECT_FALSE(checkParticularNumber("138 0013 8000", project).has_value());
    EXPECT_FALSE(checkParticularNumber("138-0013-8000", project).has_value());
    // Too long after the spaces are gone: refused, never cut to 11.
    EXPECT_EQ(checkParticularNumber("138 0013 80001", project),
              (UserMessage{gbk("请填写正确的手机号"), MessageIcon::Information}));

    answerPhones({"1|13800138000|广东|7"});
    obtainParticularNumber(client, list, "138 0013 8000", project, hooks());
    EXPECT_EQ(platform.calls().back().value("phone"), std::optional<std::string>("13800138000"));
    EXPECT_EQ(list.rows().front().phone, "13800138000");
}

} // namespace
} // namespace orvane
