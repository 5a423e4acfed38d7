#pragma once
// Obtaining numbers for the receive list: "获取号码" (up to 19 attempts) and "获取指定号码". Both
// give back every number of the list that has not received its code and empty the list first.
// They run on a worker; the widget layer shows the outcome's message and sets the polling timer.
#include "protocol/Outcome.h"
#include "protocol/PlatformClient.h"
#include "receive/ReceiveList.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

inline constexpr int kMaxAttempts = 19;
inline constexpr std::chrono::milliseconds kAttemptPause{200};
inline constexpr int kParticularNumberPeriodMs = 5000;

// The receive tab's controls as read when the command starts.
struct AcquisitionInput {
    std::string countText;       // 编辑框4
    std::string projectText;     // 收码_项目 (a ProjectChoice)
    std::string operatorText;    // 组合框2
    std::string regionModeText;  // 组合框区域1
    std::string regionLevelText; // 组合框筛选1
    std::string locationText;    // 省市1
    std::string intervalText;    // 编辑框_短信间隔
};

struct AcquisitionHooks {
    std::function<void()> stopPolling; // called before the list is touched
    // The pause between two attempts; the thread sleeps when none is given.
    std::function<void(std::chrono::milliseconds)> pause;
};

// Refused before anything is sent (the count, the project), by the platform, or no answer; a
// success may still bring fewer numbers than asked for.
struct AcquisitionOutcome : Outcome {
    // The polling timer's new period in milliseconds (0: stopped); nullopt leaves the timer as it is.
    std::optional<int> timerPeriodMs;
    int requests = 0;                  // number requests sent
    std::vector<std::string> obtained; // the numbers added to the list, in order
    // The last refusal that was worth another attempt ("号码" in it); when every attempt ended
    // that way it is also the refusal, so that the user and a script learn why nothing came.
    std::string lastRefusal;
};

// Gives back every row with a number whose status is not "成功" after taking all rows out of the
// list at once, so that nothing added meanwhile is lost unreleased. A number whose release the
// platform did not answer goes back into the list as "释放失败"; returns how many did.
std::size_t releaseWaitingAndEmpty(const PlatformClient& client, ReceiveList& list);

// "获取号码".
AcquisitionOutcome obtainNumbers(const PlatformClient& client, ReceiveList& list,
                                 const AcquisitionInput& input, const AcquisitionHooks& hooks);

// The number typed or pasted into 编辑框1 without its spaces and hyphens ("138 0013-8000").
std::string particularNumber(std::string_view typed);
// The checks of "获取指定号码" on the GUI thread before its worker starts.
FormCheck checkParticularNumber(std::string_view phoneText, std::string_view projectText);
// The worker of "获取指定号码".
AcquisitionOutcome obtainParticularNumber(const PlatformClient& client, ReceiveList& list,
                                          std::string_view phoneText, std::string_view projectText,
                                          const AcquisitionHooks& hooks);

} // namespace orvane
