#pragma once
// The status bar's account summary: a repeating background task that asks for balance, level and
// flags, hands each successful answer to the GUI thread and sleeps 20 seconds between passes,
// until it is destroyed (the sleep ends at once then).
#include "gui/BackgroundTask.h"
#include "protocol/PlatformClient.h"
#include "protocol/StartupRequests.h"

#include <functional>
#include <memory>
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
    // The account of the next pass, shared with the worker, which may outlive this object.
    struct CurrentClient {
        std::mutex mutex;
        PlatformClient client;
    };
    std::shared_ptr<CurrentClient> current_;
    BackgroundTask task_; // stopped when this object goes
};

} // namespace orvane
