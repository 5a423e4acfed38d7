#include "receive/Polling.h"

#include "receive/NumberOperations.h"
#include "receive/NumberRequests.h"
#include "receive/ReceiveStatus.h"
#include "text/IntegerText.h"
#include "text/Text.h"

#include <algorithm>
#include <limits>

namespace orvane {

namespace {

constexpr std::size_t kShortestMessage = 2;

struct PassState {
    const PlatformClient& client;
    ReceiveList& list;
    const PollSettings& settings;
    const ReceivedHook& onReceived;
    int intervalSeconds = 0;
    int timeoutMinutes = 0;
    PollResult result;
};

void receiveMessage(PassState& pass, const ReceiveRow& row, std::string message)
{
    const std::string received = message;
    const ExtractedCode extracted = extractCode(pass.settings.mode, pass.settings.rules, row.projectId,
                                                message, pass.settings.codeLengths);
    if (message.size() < kShortestMessage) {
        return; // polled again next time, without counting
    }
    const bool applied = pass.list.updateIfStatus(row.id, row.status, [&](ReceiveRow& target) {
        target.status = statusSuccess();
        target.message = removeAll(message, "</br>");
        target.code = extracted.code.empty() ? noCodeText() : extracted.code;
        target.smsGbk = received;
    });
    if (applied) {
        const ReceivedCode code{row.id, extracted.code, pass.settings.copyCode, pass.settings.playSound};
        // Copied and heard now, not when the pass ends: a later row may answer slowly.
        if (pass.onReceived) {
            pass.onReceived(code);
        }
        pass.result.received.push_back(code);
    }
}

void countUnsuccessfulPoll(PassState& pass, const ReceiveRow& row)
{
    const long long polls = static_cast<long long>(pollCountOf(row.status)) + 1;
    if (!pollTimedOut(polls, pass.intervalSeconds, pass.timeoutMinutes)) {
        pass.list.updateIfStatus(row.id, row.status,
                                 [&](ReceiveRow& target) { target.status = waitingStatus(polls); });
        return;
    }
    // Claimed first, so that a row another operation has changed meanwhile is not released again.
    if (pass.list.updateIfStatus(row.id, row.status,
                                 [](ReceiveRow& target) { target.status = statusReleasing(); })) {
        const bool answered = releaseAnswered(pass.client, row.phone, row.projectId);
        ++pass.result.requests;
        // A number the platform did not let go stays the account's: it is released again later.
        pass.list.updateIfStatus(row.id, statusReleasing(), [answered](ReceiveRow& target) {
            target.status = answered ? statusTimedOut() : statusReleaseFailed();
        });
    }
}

// Returns false when the platform answered "余额不足": the row's multi-receive step is skipped.
bool pollRow(PassState& pass, const ReceiveRow& row)
{
    SmsAnswer answer = requestMessage(pass.client, row.projectId, row.phone);
    ++pass.result.requests;
    if (answer.received) {
        receiveMessage(pass, row, std::move(answer.message));
    } else if (reportsInsufficientBalance(answer.answer)) {
        pass.list.updateIfStatus(row.id, row.status,
                                 [&](ReceiveRow& target) { target.status = answer.answer; });
        return false;
    } else {
        countUnsuccessfulPoll(pass, row);
    }
    return true;
}

// Multi-receive after the row at 1-based position: the first received row is marked done and its
// number obtained again in a new row. Returns false when the pass has to end.
bool receiveAgain(PassState& pass, std::size_t position)
{
    const std::uint64_t generation = pass.list.generation();
    const std::vector<ReceiveRow> rows = pass.list.rows();
    const auto received = std::find_if(rows.begin(), rows.end(),
                                       [](const ReceiveRow& row) { return row.status == statusSuccess(); });
    if (received == rows.end()) {
        return true;
    }
    if (received->phone.empty()) {
        pass.result.endAs(Outcome::refused(
            {utf8ToGbk("无法识别上次手机号,已停止多次获取短信任务"), MessageIcon::Information}));
        return false;
    }
    if (!pass.list.updateIfStatus(received->id, statusSuccess(),
                                  [&](ReceiveRow& target) { target.status = completedStatus(position); })) {
        return true;
    }
    PhoneQuery query;
    query.projectId = received->projectId;
    query.phone = received->phone;
    const PhoneAnswer answer = requestPhone(pass.client, query);
    ++pass.result.requests;
    if (answer.status != "1" || !answer.hasNumber) {
        return true;
    }
    ReceiveRow again;
    again.phone = answer.numberOrMessage;
    again.location = answer.location;
    again.status = waitingStatus(1);
    again.projectId = received->projectId;
    if (!pass.list.appendIfGeneration(std::move(again), generation)) {
        // The list was emptied meanwhile: do not keep a number nobody sees.
        releaseNumber(pass.client, answer.numberOrMessage, received->projectId);
        ++pass.result.requests;
        return true;
    }
    pass.result.timerPeriodMs = pollingPeriodMs(pass.settings.intervalText);
    return true;
}

} // namespace

int pollingPeriodMs(std::string_view intervalText)
{
    const long long period = static_cast<long long>(readInteger(intervalText)) * 1000;
    return static_cast<int>(std::clamp<long long>(period, 0, std::numeric_limits<int>::max()));
}

bool pollTimedOut(long long polls, int intervalSeconds, int timeoutMinutes)
{
    // polls comes from a 32-bit count plus one, so neither product can overflow.
    return polls * intervalSeconds > static_cast<long long>(timeoutMinutes) * 60;
}

PollResult pollPass(const PlatformClient& client, ReceiveList& list, const PollSettings& settings,
                    const ReceivedHook& onReceived)
{
    PassState pass{client,
                   list,
                   settings,
                   onReceived,
                   readInteger(settings.intervalText),
                   readInteger(settings.timeoutText),
                   {}};
    const std::vector<ReceiveRow> visited = list.rows();
    for (std::size_t index = 0; index < visited.size(); ++index) {
        bool checkAgain = true;
        // The row as it is now: another operation may have changed or removed it.
        if (const std::optional<ReceiveRow> row = list.row(visited[index].id); row && isPolled(*row)) {
            checkAgain = pollRow(pass, *row);
        } else if (row && row->status == statusReleaseFailed()) {
            pass.result.requests += releaseAgain(client, list, *row) != ReleaseResult::Gone ? 1 : 0;
        }
        if (settings.multiReceive && checkAgain && !receiveAgain(pass, index + 1)) {
            break;
        }
    }
    return std::move(pass.result);
}

} // namespace orvane
