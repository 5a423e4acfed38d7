#include "receive/Acquisition.h"

#include "protocol/ProjectChoice.h"
#include "receive/AcquisitionChoices.h"
#include "receive/NumberRequests.h"
#include "receive/Polling.h"
#include "receive/ReceiveStatus.h"
#include "text/IntegerText.h"
#include "text/Text.h"

#include <thread>

namespace orvane {

namespace {

constexpr std::size_t kPhoneLength = 11;
constexpr long long kMaxCount = 10;

void stopPolling(const AcquisitionHooks& hooks)
{
    if (hooks.stopPolling) {
        hooks.stopPolling();
    }
}

void pauseBetweenAttempts(const AcquisitionHooks& hooks)
{
    if (hooks.pause) {
        hooks.pause(kAttemptPause);
    } else {
        std::this_thread::sleep_for(kAttemptPause);
    }
}

ReceiveRow waitingRow(std::string position, const PhoneAnswer& answer, std::string projectId)
{
    ReceiveRow row;
    row.position = std::move(position);
    row.phone = answer.numberOrMessage;
    row.location = answer.location;
    row.status = waitingStatus(1);
    row.projectId = std::move(projectId);
    return row;
}

PhoneQuery numberQuery(const AcquisitionInput& input, std::string projectId)
{
    const OperatorChoice choice = operatorChoice(input.operatorText);
    const RegionFilter region = regionFilter(input.regionModeText, input.regionLevelText, input.locationText);
    return {std::move(projectId), choice.phoneType, choice.label,    choice.vno,
            region.matching,      region.level,     region.location, {}};
}

// A refusal that mentions "号码" (no number free right now) is worth another attempt.
bool isRetryable(const PhoneAnswer& answer)
{
    static const std::string numberWord = utf8ToGbk("号码");
    return answer.numberOrMessage.size() == kPhoneLength || contains(answer.numberOrMessage, numberWord);
}

} // namespace

std::size_t releaseWaitingAndEmpty(const PlatformClient& client, ReceiveList& list)
{
    std::size_t kept = 0;
    for (ReceiveRow& row : list.takeAll()) {
        if (row.phone.empty() || row.status == statusSuccess() ||
            releaseAnswered(client, row.phone, row.projectId)) {
            continue;
        }
        // The platform still holds it: back into the list (and the journal), released again later.
        row.status = statusReleaseFailed();
        list.append(std::move(row));
        ++kept;
    }
    return kept;
}

AcquisitionOutcome obtainNumbers(const PlatformClient& client, ReceiveList& list,
                                 const AcquisitionInput& input, const AcquisitionHooks& hooks)
{
    AcquisitionOutcome outcome;
    const long long count = readInteger(input.countText);
    if (count > kMaxCount) {
        outcome.endAs(Outcome::refused({utf8ToGbk("一次只能获取10个手机号")}));
        return outcome;
    }
    std::string projectId = projectIdOf(input.projectText);
    if (projectId.empty()) {
        outcome.endAs(Outcome::refused({utf8ToGbk("请你先选择需要操作的项目！")}));
        return outcome;
    }
    const PhoneQuery query = numberQuery(input, projectId);

    stopPolling(hooks);
    releaseWaitingAndEmpty(client, list);
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        const PhoneAnswer answer = requestPhone(client, query);
        ++outcome.requests;
        if (answer.numberOrMessage.empty()) {
            outcome.endAs(Outcome::unanswered());
            break;
        }
        if (!isRetryable(answer)) {
            outcome.endAs(Outcome::refused({answer.numberOrMessage, MessageIcon::Information}));
            break;
        }
        if (answer.hasNumber) {
            list.append(waitingRow({}, answer, projectId));
            outcome.obtained.push_back(answer.numberOrMessage);
        } else {
            outcome.lastRefusal = answer.numberOrMessage;
        }
        if (static_cast<long long>(list.size()) >= count) {
            break;
        }
        if (attempt < kMaxAttempts) {
            pauseBetweenAttempts(hooks);
        }
    }
    // Every attempt refused for want of a free number: said once at the end, not left silent.
    if (outcome.succeeded() && outcome.obtained.empty() && !outcome.lastRefusal.empty()) {
        outcome.endAs(Outcome::refused({outcome.lastRefusal, MessageIcon::Information}));
    }
    outcome.timerPeriodMs = pollingPeriodMs(input.intervalText);
    return outcome;
}

std::string particularNumber(std::string_view typed)
{
    std::string number;
    for (const char c : typed) {
        if (c != ' ' && c != '-') {
            number += c;
        }
    }
    return number;
}

FormCheck checkParticularNumber(std::string_view phoneText, std::string_view projectText)
{
    if (particularNumber(phoneText).size() != kPhoneLength) {
        return UserMessage{utf8ToGbk("请填写正确的手机号"), MessageIcon::Information};
    }
    if (projectIdOf(projectText).empty()) {
        return UserMessage{utf8ToGbk("请先选择项目后操作")};
    }
    return std::nullopt;
}

AcquisitionOutcome obtainParticularNumber(const PlatformClient& client, ReceiveList& list,
                                          std::string_view phoneText, std::string_view projectText,
                                          const AcquisitionHooks& hooks)
{
    AcquisitionOutcome outcome;
    const std::string phone = particularNumber(phoneText);
    if (phone.empty()) {
        outcome.endAs(Outcome::refused({utf8ToGbk("请输入需要指定的手机号")}));
        return outcome;
    }
    std::string projectId = projectIdOf(projectText);
    if (projectId.empty()) {
        outcome.endAs(Outcome::refused({utf8ToGbk("请先选择项目后操作")}));
        return outcome;
    }
    stopPolling(hooks);
    releaseWaitingAndEmpty(client, list);
    PhoneQuery query;
    query.projectId = projectId;
    query.phone = phone;
    const PhoneAnswer answer = requestPhone(client, query);
    outcome.requests = 1;
    if (answer.numberOrMessage.empty()) {
        outcome.endAs(Outcome::unanswered());
        return outcome;
    }
    // A refusal ("0|该号码已被你加入黑名单"), or a "1" without a number, obtained nothing.
    if (answer.status != "1" || !answer.hasNumber) {
        outcome.endAs(Outcome::refused({answer.numberOrMessage, MessageIcon::Information}));
        return outcome;
    }
    list.append(waitingRow("1#" + answer.fourth, answer, std::move(projectId)));
    outcome.obtained.push_back(answer.numberOrMessage);
    outcome.timerPeriodMs = kParticularNumberPeriodMs;
    outcome.endAs(Outcome::success(UserMessage{utf8ToGbk("获取成功")}));
    return outcome;
}

} // namespace orvane
