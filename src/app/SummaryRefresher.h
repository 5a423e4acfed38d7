#pragma once
// The status bar's account summary: a repeating background task that asks for balance, level and
// flags, hands each successful answer to the GUI thread and sleeps 20 seconds between passes,
// until it is destroyed (the sleep ends at once then).
#include "gui/BackgroundTask.h"
#include "protocol/PlatformClient.h"
#include "protocol/StartupRequests.h"

#include <functional>
#include <mutex>

class QObject;

namespace orvane {

class Clock;

class SummaryRefresher {
public:
    static constexpr int kPeriodMs = 20000;

    // onSummary runs on the GUI thread, in the context of receiver, which must outlive this object,
    // as must the clock.
    SummaryRefresher(PlatformClient client, Clock& clock, QObject* receiver,
                     std::function<void(const AccountSummary&)> onSummary);
    SummaryRefresher(const SummaryRefresher&) = delete;
    SummaryRefresher& operator=(const SummaryRefresher&) = delete;

    // The next pass uses this account (after the token was replaced).
    void setClient(PlatformClient client);

private:
    PlatformClient currentClient() const;

    mutable std::mutex mutex_; // guards client_, which the worker reads at each pass
    PlatformClient client_;
    BackgroundTask task_; // last member: stopped and joined before the rest goes
};

} // namespace orvane
