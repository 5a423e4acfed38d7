// What the script interface answers: the row a number names, the inputs of its acquisition, how
// an acquisition's, a wait's and a release-all's outcome become a reply, and the error names.
#include "receive/ScriptRules.h"

#include "receive/ReceiveStatus.h"
#include "text/Text.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

ReceiveRow row(RowId id, std::string phone, std::string status, std::string code = {})
{
    ReceiveRow result;
    result.id = id;
    result.phone = std::move(phone);
    result.status = std::move(status);
    result.code = std::move(code);
    return result;
}

TEST(ScriptRules, ErrorsCarryTheirInterfaceName)
{
    EXPECT_EQ(scriptErrorName(ScriptError::Disabled), "org.orvane.Client1.Error.Disabled");
    EXPECT_EQ(scriptErrorName(ScriptError::NotLoggedIn), "org.orvane.Client1.Error.NotLoggedIn");
    EXPECT_EQ(scriptErrorName(ScriptError::Refused), "org.orvane.Client1.Error.Refused");
    EXPECT_EQ(scriptErrorName(ScriptError::Network), "org.orvane.Client1.Error.Network");
    EXPECT_EQ(scriptErrorName(ScriptError::Busy), "org.orvane.Client1.Error.Busy");
    EXPECT_EQ(scriptErrorName(ScriptError::NoSuchNumber), "org.orvane.Client1.Error.NoSuchNumber");
    EXPECT_EQ(scriptErrorName(ScriptError::NumberLeft), "org.orvane.Client1.Error.NumberLeft");
    EXPECT_EQ(scriptErrorName(ScriptError::Timeout), "org.orvane.Client1.Error.Timeout");
    EXPECT_EQ(refusal({utf8ToGbk("余额不足")}), (ScriptFailure{ScriptError::Refused, utf8ToGbk("余额不足")}));
}

TEST(ScriptRules, AFailedCommandIsANetworkErrorOnlyWhenNoAnswerCame)
{
    const UserMessage text{utf8ToGbk("余额不足")};
    const std::vector<std::pair<Outcome, ScriptError>> cases = {
        {{OutcomeKind::NoAnswer, text}, ScriptError::Network},
        {{OutcomeKind::ServerError, text}, ScriptError::Network},
        {{OutcomeKind::Refused, text}, ScriptError::Refused},
        {{OutcomeKind::Malformed, text}, ScriptError::Refused},
    };
    for (const auto& [outcome, error] : cases) {
        EXPECT_EQ(failureOf(outcome), (ScriptFailure{error, text.text})) << static_cast<int>(outcome.kind);
    }
}

TEST(ScriptRules, ANumberNamesItsLastRow)
{
    const std::vector<ReceiveRow> rows = {
        row(1, "13800000001", completedStatus(1), "1234"), row(2, "13800000002", waitingStatus(2)),
        row(3, "13800000001", waitingStatus(1)), // multi-receive obtained it again
    };
    EXPECT_EQ(rowForNumber(rows, "13800000001")->id, 3u);
    EXPECT_EQ(rowForNumber(rows, "13800000002")->id, 2u);
    EXPECT_FALSE(rowForNumber(rows, "13800000003"));
    EXPECT_FALSE(rowForNumber({row(4, "", waitingStatus(1))}, ""));
}

TEST(ScriptRules, AScriptsAcquisitionIsTheButtonsWithoutFilters)
{
    const std::string choice = utf8ToGbk("[1001]某站(0.50)");
    const AcquisitionInput named = scriptAcquisition("1001", 3, choice, "8");
    EXPECT_EQ(named.countText, "3");
    EXPECT_EQ(named.projectText, choice);
    EXPECT_EQ(named.operatorText, utf8ToGbk("不限运营商"));
    EXPECT_EQ(named.regionModeText, utf8ToGbk("不限地区"));
    EXPECT_EQ(named.regionLevelText, utf8ToGbk("按省筛选"));
    EXPECT_EQ(named.locationText, "");
    EXPECT_EQ(named.intervalText, "8");
    EXPECT_EQ(scriptAcquisition("2002", 1, {}, "8").projectText, "[2002]");
    for (const char* id : {"", "20]02", "[2002", "a[b]"}) {
        EXPECT_EQ(scriptAcquisition(id, 1, {}, "8").projectText, "") << id;
    }
}

TEST(ScriptRules, AnAcquisitionRepliesWithItsNumbersOrWhyItGotNone)
{
    AcquisitionOutcome partial;
    partial.endAs(Outcome::refused({utf8ToGbk("余额不足"), MessageIcon::Information}));
    partial.obtained = {"13800000001"};
    const auto some = acquisitionReply(partial);
    ASSERT_TRUE(std::holds_alternative<ObtainedNumbers>(some));
    EXPECT_EQ(std::get<ObtainedNumbers>(some).numbers, std::vector<std::string>{"13800000001"});
    EXPECT_EQ(std::get<ObtainedNumbers>(some).message, utf8ToGbk("余额不足"));

    partial.obtained.clear();
    EXPECT_EQ(std::get<ScriptFailure>(acquisitionReply(partial)),
              (ScriptFailure{ScriptError::Refused, utf8ToGbk("余额不足")}));
    AcquisitionOutcome unanswered;
    unanswered.endAs(Outcome::unanswered());
    EXPECT_EQ(std::get<ScriptFailure>(acquisitionReply(unanswered)).error, ScriptError::Network);
    // Nineteen refusals for want of a number: the window is silent, the script gets the last one.
    AcquisitionOutcome exhausted;
    exhausted.lastRefusal = utf8ToGbk("0|暂无可用号码");
    EXPECT_EQ(std::get<ScriptFailure>(acquisitionReply(exhausted)).text, utf8ToGbk("0|暂无可用号码"));
}

TEST(ScriptRules, AWaitIsAnsweredWhenTheRowNoLongerWaits)
{
    struct Case {
        const char* name;
        ReceiveRow row;
        std::optional<std::string> code;     // answered with this code
        std::optional<std::string> leftText; // or refused with NumberLeft and this text
    };
    const std::vector<Case> cases = {
        {"waiting", row(1, "1", waitingStatus(4)), std::nullopt, std::nullopt},
        {"refused for lack of balance", row(1, "1", utf8ToGbk("余额不足")), std::nullopt, std::nullopt},
        {"received", row(1, "1", statusSuccess(), "583920"), "583920", std::nullopt},
        {"received without a code", row(1, "1", statusSuccess(), noCodeText()), noCodeText(), std::nullopt},
        {"received and obtained again", row(1, "1", completedStatus(1), "1234"), "1234", std::nullopt},
        {"timed out", row(1, "1", statusTimedOut()), std::nullopt, utf8ToGbk("号码已超时释放")},
        {"blacklisted", row(1, "1", statusBlacklisted()), std::nullopt, utf8ToGbk("号码已加入黑名单")},
    };
    for (const Case& c : cases) {
        const auto answer = waitAnswer(c.row);
        EXPECT_EQ(answer.has_value(), c.code || c.leftText) << c.name;
        if (c.code) {
            EXPECT_EQ(std::get<ReceiveRow>(*answer).code, *c.code) << c.name;
        }
        if (c.leftText) {
            EXPECT_EQ(std::get<ScriptFailure>(*answer), (ScriptFailure{ScriptError::NumberLeft, *c.leftText}))
                << c.name;
        }
    }
}

TEST(ScriptRules, ReleaseAllFailsUnlessItSucceeded)
{
    EXPECT_FALSE(releaseAllFailure(Outcome::success(UserMessage{utf8ToGbk("操作成功")})));
    EXPECT_EQ(*releaseAllFailure(Outcome::refused({utf8ToGbk("当前没有可以释放的手机号")})),
              (ScriptFailure{ScriptError::Refused, utf8ToGbk("当前没有可以释放的手机号")}));
    EXPECT_EQ(releaseAllFailure(Outcome::unanswered())->error, ScriptError::Network);
}

} // namespace
} // namespace orvane
