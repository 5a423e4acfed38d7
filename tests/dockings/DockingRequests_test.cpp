// The exclusive-docking requests against a scripted platform: what each sends, in which order, and
// how its answer is judged.
#include "dockings/DockingRequests.h"

#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::gbk;
using test::PlatformCall;
using test::ScriptedPlatform;
using Names = std::vector<std::string>;

// Built from the same account, password and salt that the scripted client is expected to use, so
// it can be compared with the "key" value in each request that carries one.
const std::string kKey = requestKey("user01", "secret", test::kTestSalt);

TEST(DockingRequests, EachRequestSendsItsPairsInOrder)
{
    ScriptedPlatform platform([](const PlatformCall&) { return "1|ok"; });
    const PlatformClient client = platform.client();
    listDockings(client);
    joinDocking(client, "1001-EXA001");
    pauseDockingsOfPrefix(client, "1001");
    setDockingState(client, "1001-EXA001", DockingState::Paused);
    deleteDocking(client, "1001-EXA001");
    setDockingRemark(client, "1001-EXA001", gbk("卡商微信 a&b=c"));
    findDockingOfNumber(client, "14781000001");
    sendTakeCardFlag(client, true);
    releaseDockingNumbers(client, "1001-EXA001");

    const std::vector<PlatformCall> calls = platform.calls();
    ASSERT_EQ(calls.size(), 9u);
    const std::vector<std::pair<std::string, Names>> expected = {
        {"?u=vip", {"zh", "mm", "key"}},
        {"?u=addvip", {"zh", "mm", "djm"}},
        {"?u=xg_myvip", {"zh", "mm", "djm", "key"}},
        {"?u=xg_vip", {"zh", "mm", "djm", "key", "zt"}},
        {"?u=delvip", {"zh", "mm", "djm", "key"}},
        {"?u=bz_vip", {"zh", "mm", "djm", "key", "bz"}},
        {"?u=getvipid", {"zh", "mm", "sjh", "key"}},
        {"?u=newqx", {"zh", "mm", "qx"}},
        {"cancelAllRecvvip", {"action", "token", "uid"}},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(calls[i].name, expected[i].first);
        EXPECT_EQ(calls[i].names(), expected[i].second);
        if (calls[i].value("key")) {
            EXPECT_EQ(calls[i].value("key"), kKey);
        }
    }
    EXPECT_EQ(calls[0].value("zh"), "user01");
    EXPECT_EQ(calls[0].value("mm"), "secret");
    EXPECT_EQ(calls[2].value("djm"), "1001");
    EXPECT_EQ(calls[3].value("zt"), "0");
    EXPECT_EQ(calls[5].value("bz"), gbk("卡商微信 a&b=c"));
    EXPECT_EQ(calls[6].value("sjh"), "14781000001");
    EXPECT_EQ(calls[7].value("qx"), "1");
    EXPECT_EQ(calls[8].value("token"), test::kTestToken);
    EXPECT_EQ(calls[8].value("uid"), "1001-EXA001");
}

TEST(DockingRequests, AnEmptyCodeFailsAtOnceAndSendsNothing)
{
    ScriptedPlatform platform([](const PlatformCall&) { return "1"; });
    const PlatformClient client = platform.client();
    const Outcome expected = Outcome::refused({gbk("请输入对接码！")});
    EXPECT_EQ(joinDocking(client, ""), expected);
    EXPECT_EQ(setDockingState(client, "", DockingState::Running), expected);
    EXPECT_EQ(deleteDocking(client, ""), expected);
    EXPECT_EQ(setDockingRemark(client, "", "x"), expected);
    EXPECT_FALSE(pauseDockingsOfPrefix(client, ""));
    EXPECT_TRUE(platform.calls().empty());
}

TEST(DockingRequests, JoinAnswerRuleTakesTheFirstWordInOrder)
{
    const UserMessage timeout{gbk("服务器响应超时！可能你收藏项目超过服务器储存！")};
    const std::vector<std::pair<std::string, Outcome>> cases = {
        {"-1", {OutcomeKind::Refused, UserMessage{gbk("登录超时，请重新登录！")}}},
        {"-2", {OutcomeKind::Refused, UserMessage{gbk("对接码不存在，或者作者已经删除了！")}}},
        {"-3", {OutcomeKind::Refused, UserMessage{gbk("你已经添加了该专属对接，无需再次添加！")}}},
        {"-3 -1", {OutcomeKind::Refused, UserMessage{gbk("登录超时，请重新登录！")}}},
        {"1|" + gbk("加入成功"), {OutcomeKind::Success, std::nullopt}},
        {"0|x", {OutcomeKind::Refused, timeout}},
        {"", {OutcomeKind::NoAnswer, timeout}},
    };
    for (const auto& [answer, outcome] : cases) {
        EXPECT_EQ(judgeJoinAnswer(answer), outcome) << answer;
    }
}

TEST(DockingRequests, ChangeAnswersWithANegativeCodeFail)
{
    const Outcome refused = Outcome::refused({gbk("服务器响应超时！可能你收藏项目超过服务器储存！")});
    const Outcome unanswered{OutcomeKind::NoAnswer, refused.message};
    const std::vector<std::pair<std::string, Outcome>> cases = {
        {"1|" + gbk("已暂停对接"), Outcome::success()},
        {"1\r\n", Outcome::success()},
        {"-1", refused},
        {" -12\r\n", refused},
        {"0|" + gbk("该对接不存在"), refused},
        {"", unanswered},
    };
    for (const auto& [answer, outcome] : cases) {
        EXPECT_EQ(judgeChangeAnswer(answer), outcome) << answer;
    }
}

// Fields are separated by a doubled "</td>" and rows by a doubled "</br>". The row with seven
// fields is dropped without ending the parse, and the row with nine keeps its first eight.
TEST(DockingRequests, ListRowsNeedEightFields)
{
    const std::string full = "1001-EXA001</td></td>[1001]x</td></td>0.50</td></td>0.40</td></td>a</td></td>" +
                             gbk("已对接") + "</td></td>k</td></td>r</td></td>2024-03-15";
    const std::string seven = "1003-EXB002</td></td>p</td></td>1</td></td>2</td></td>s</td></td>t</td></td>k";
    const std::vector<DockingRow> rows = parseDockingList(seven + "</br></br>" + full);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (DockingRow{"1001-EXA001", "[1001]x", "0.50", "0.40", "a", gbk("已对接"), "k", "r"}));
    EXPECT_TRUE(parseDockingList("").empty());
}

TEST(DockingRequests, AnEmptyListIsAnAnswerButNoAnswerIsNone)
{
    ScriptedPlatform platform([](const PlatformCall&) { return ""; });
    EXPECT_EQ(listDockings(platform.client()).value, std::vector<DockingRow>{});
    const PlatformClient down({"http://127.0.0.1:1/api/", "http://127.0.0.1:1/api/cv1/"}, "582716",
                              Credentials{"user01", "secret", "tok"});
    const OutcomeWith<std::vector<DockingRow>> none = listDockings(down);
    EXPECT_EQ(none.kind, OutcomeKind::NoAnswer);
    EXPECT_EQ(none.value, std::nullopt);
    EXPECT_EQ(none.message, UserMessage{gbk("网络连接失败，请检查网络后重试")});
}

TEST(DockingRequests, CodePrefixAndStates)
{
    EXPECT_EQ(dockingCodePrefix("1001-EXA-1"), "1001");
    EXPECT_EQ(dockingCodePrefix("NODASH"), "");
    EXPECT_EQ(nextDockingState(gbk("已对接")), DockingState::Paused);
    EXPECT_EQ(nextDockingState(gbk("已暂停")), DockingState::Running);
    EXPECT_EQ(nextDockingState(""), DockingState::Running);
    EXPECT_EQ(dockingStateText(DockingState::Paused), gbk("已暂停"));
    EXPECT_EQ(dockingStateText(DockingState::Running), gbk("已对接"));
}

// A dash alone does not make a code: "-1" has nothing before it, and the login message has text
// there that is no project number. A line end after a real code is cut off.
TEST(DockingRequests, LookupAnswerIsACodeOnlyWhenItLooksLikeOne)
{
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"1001-EXA001", "1001-EXA001"},
        {"1001-EXA001\r\n", "1001-EXA001"},
        {"-1", std::nullopt},
        {"-2\r\n", std::nullopt},
        {"0|" + gbk("未查询到该号码的对接码"), std::nullopt},
        {gbk("登录-失败"), std::nullopt},
        {"EXA001", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [answer, code] : cases) {
        EXPECT_EQ(parseDockingCode(answer), code) << answer;
    }
}

TEST(DockingRequests, JoinWithPauseSendsThePauseFirstAndNothingElse)
{
    struct Case {
        std::string code;
        std::string joinAnswer;
        bool pause;
        Names calls;
    };
    const std::vector<Case> cases = {
        {"1001-EXA001", "1", true, {"?u=xg_myvip", "?u=addvip"}},
        {"1001-EXA001", "1", false, {"?u=addvip"}},
        {"1001-EXA001", "-2", true, {"?u=xg_myvip", "?u=addvip"}},
        {"NODASH", "1", true, {"?u=addvip"}},
        {"", "1", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + " " + c.joinAnswer);
        ScriptedPlatform platform(
            [&](const PlatformCall& call) { return call.name == "?u=addvip" ? c.joinAnswer : "1"; });
        joinDockingExclusively(platform.client(), c.code, c.pause);
        EXPECT_EQ(platform.callNames(), c.calls);
        const std::vector<PlatformCall> calls = platform.calls();
        if (calls.size() == 2) {
            EXPECT_EQ(calls[0].value("djm"), "1001");
            EXPECT_EQ(calls[1].value("djm"), c.code);
        }
    }
}

TEST(DockingRequests, ReleaseShowsTheAnswerOrTheNetworkFailure)
{
    ScriptedPlatform platform(
        [](const PlatformCall&) { return "1|" + std::string("\xe9\x87\x8a\xe6\x94\xbe"); });
    EXPECT_EQ(releaseDockingNumbers(platform.client(), "1001-EXA001"),
              Outcome::success(UserMessage{"1|" + gbk("释放")}));
    const PlatformClient down({"http://127.0.0.1:1/api/", "http://127.0.0.1:1/api/cv1/"}, "582716",
                              Credentials{"user01", "secret", "tok"});
    EXPECT_EQ(releaseDockingNumbers(down, "1001-EXA001"),
              (Outcome{OutcomeKind::NoAnswer, UserMessage{gbk("网络连接失败，请检查网络后重试")}}));
}

} // namespace
} // namespace orvane
