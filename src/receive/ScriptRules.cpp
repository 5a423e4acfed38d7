#include "receive/ScriptRules.h"

#include "receive/AcquisitionChoices.h"
#include "receive/ReceiveStatus.h"
#include "text/Text.h"

namespace orvane {

std::string scriptErrorName(ScriptError error)
{
    const char* name = "Refused";
    switch (error) {
    case ScriptError::Disabled:
        name = "Disabled";
        break;
    case ScriptError::NotLoggedIn:
        name = "NotLoggedIn";
        break;
    case ScriptError::Refused:
        break;
    case ScriptError::Network:
        name = "Network";
        break;
    case ScriptError::Busy:
        name = "Busy";
        break;
    case ScriptError::NoSuchNumber:
        name = "NoSuchNumber";
        break;
    case ScriptError::NumberLeft:
        name = "NumberLeft";
        break;
    case ScriptError::Timeout:
        name = "Timeout";
        break;
    }
    return std::string("org.orvane.Client1.Error.") + name;
}

ScriptFailure interfaceDisabled()
{
    return {ScriptError::Disabled,
            utf8ToGbk("本机脚本控制没有开启，请在系统设置中勾选“允许本机脚本控制（D-Bus）”")};
}

ScriptFailure notLoggedIn()
{
    return {ScriptError::NotLoggedIn, utf8ToGbk("请先登录Orvane用户端")};
}

ScriptFailure commandBusy()
{
    return {ScriptError::Busy, utf8ToGbk("上一次操作还没有完成，请稍后再试")};
}

ScriptFailure noSuchNumber()
{
    return {ScriptError::NoSuchNumber, utf8ToGbk("接收列表中没有这个手机号")};
}

ScriptFailure waitTimedOut()
{
    return {ScriptError::Timeout, utf8ToGbk("等待验证码超时")};
}

ScriptFailure numberLeft(Departure why)
{
    switch (why) {
    case Departure::TimedOut:
        return {ScriptError::NumberLeft, utf8ToGbk("号码已超时释放")};
    case Departure::Blacklisted:
        return {ScriptError::NumberLeft, utf8ToGbk("号码已加入黑名单")};
    case Departure::Released:
        break;
    }
    return {ScriptError::NumberLeft, utf8ToGbk("号码已释放")};
}

ScriptFailure refusal(const UserMessage& message)
{
    return {ScriptError::Refused, message.text};
}

ScriptFailure failureOf(const Outcome& outcome)
{
    const std::string text = outcome.message ? outcome.message->text : std::string();
    return {outcome.answered() ? ScriptError::Refused : ScriptError::Network, text};
}

std::optional<ReceiveRow> rowForNumber(const std::vector<ReceiveRow>& rows, std::string_view phone)
{
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (!phone.empty() && row->phone == phone) {
            return *row;
        }
    }
    return std::nullopt;
}

AcquisitionInput scriptAcquisition(std::string_view projectId, int count, std::string choiceText,
                                   std::string intervalText)
{
    AcquisitionInput input;
    input.countText = std::to_string(count);
    // An id the brackets of a choice could not hold names no project ("请你先选择需要操作的项目！").
    if (projectId.find_first_of("[]") == std::string_view::npos && !projectId.empty()) {
        input.projectText = choiceText.empty() ? "[" + std::string(projectId) + "]" : std::move(choiceText);
    }
    input.operatorText = operatorItems().front();
    input.regionModeText = regionModeItems().front();
    input.regionLevelText = regionLevelItems().front();
    input.intervalText = std::move(intervalText);
    return input;
}

std::variant<ObtainedNumbers, ScriptFailure> acquisitionReply(const AcquisitionOutcome& outcome)
{
    if (!outcome.obtained.empty()) {
        return ObtainedNumbers{outcome.obtained, outcome.message ? outcome.message->text : std::string()};
    }
    if (!outcome.succeeded()) {
        return failureOf(outcome);
    }
    return ScriptFailure{ScriptError::Refused,
                         outcome.lastRefusal.empty() ? utf8ToGbk("没有获取到手机号") : outcome.lastRefusal};
}

std::optional<std::variant<ReceiveRow, ScriptFailure>> waitAnswer(const ReceiveRow& row)
{
    // Received, or received and obtained again in a newer row (multi-receive).
    if (row.status == statusSuccess() || (!isPolled(row) && !row.code.empty())) {
        return row;
    }
    if (const std::optional<Departure> why = departureByStatus(row)) {
        return numberLeft(*why);
    }
    return std::nullopt;
}

std::optional<ScriptFailure> releaseAllFailure(const Outcome& outcome)
{
    if (outcome.succeeded()) {
        return std::nullopt;
    }
    return failureOf(outcome);
}

} // namespace orvane
