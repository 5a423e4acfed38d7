#pragma once
// One polling pass over the receive list: ask the platform for the SMS of every waiting number,
// show received messages with their codes, give back numbers that waited too long, and in
// multi-receive mode obtain a received number again. Runs on a worker without widgets: the
// clipboard, the sound, the message box and the timer are the caller's, as the result says.
#include "protocol/Outcome.h"
#include "protocol/PlatformClient.h"
#include "receive/CodeExtraction.h"
#include "receive/ReceiveList.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The settings controls as read when the pass starts.
struct PollSettings {
    std::string intervalText;  // 编辑框_短信间隔, seconds
    std::string timeoutText;   // 编辑框_短信超时, minutes
    bool copyCode = false;     // 选择框_复制验证码
    bool playSound = false;    // 选择框_播放声音
    bool multiReceive = false; // 多次获取
    ExtractionMode mode = ExtractionMode::Automatic;
    CodeLengths codeLengths;     // 编辑框12 and 编辑框13
    std::vector<CodeRule> rules; // the rule list as shown
};

// A message that arrived during the pass, in the order of arrival.
struct ReceivedCode {
    RowId row = 0;
    std::string code;   // empty when none was found (the row shows "请更换识别方式")
    bool copy = false;  // put code on the clipboard (an empty code empties it)
    bool sound = false; // play the notification sound once
};

// A success, or refused when the pass ended early with its message.
struct PollResult : Outcome {
    std::vector<ReceivedCode> received; // also handed to onReceived one by one
    std::optional<int> timerPeriodMs;   // a number was obtained again: the timer's new period
    int requests = 0;                   // requests sent to the platform
};

// The polling timer's period for an interval text: seconds times 1000, 0 (stopped) when not positive.
int pollingPeriodMs(std::string_view intervalText);

// A number is given back once its polls times the interval exceed the time-out in seconds; the
// time-out counts polls, not wall-clock time.
bool pollTimedOut(long long polls, int intervalSeconds, int timeoutMinutes);

// One pass. Visits the rows present when it starts, in list order; rows added during the pass
// wait for the next one. Every change is applied by row id and only while the row still shows
// the status the pass read, so rows that were removed, released or blacklisted meanwhile stay
// as they are, and a list emptied meanwhile is not refilled.
// onReceived is called on the worker for each message as soon as its row shows it, in list
// order, so that its code is copied and its sound played then, not when the pass ends. After a
// "余额不足" answer the row's multi-receive step is skipped.
using ReceivedHook = std::function<void(const ReceivedCode&)>;
PollResult pollPass(const PlatformClient& client, ReceiveList& list, const PollSettings& settings,
                    const ReceivedHook& onReceived = {});

} // namespace orvane
