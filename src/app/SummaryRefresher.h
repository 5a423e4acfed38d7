#pragma once
// The status bar's account summary: a worker thread that asks for balance, level and flags, hands
// each successful answer to the GUI thread and sleeps 20 seconds between passes, until it is
// destroyed (the sleep ends at once then).
#include "api/PlatformClient.h"
#include "api/StartupRequests.h"

#include <functional>
#include <mutex>
#include <thread>

class QObject;

namespace orvane {

class Clock;

class SummaryRefresher {
public:
    static constexpr int kPeriodMs = 20000;

    // onSummary runs on the GUI thread, in the context of receiver, which must outlive this object.
    SummaryRefresher(PlatformClient client, Clock& clock, QObject* receiver,
                     std::function<void(const AccountSummary&)> onSummary);
    ~SummaryRefresher();
    SummaryRefresher(const SummaryRefresher&) = delete;
    SummaryRefresher& operator=(const SummaryRefresher&) = delete;

    // The next pass uses this account (after the token was replaced).
    void setClient(PlatformClient client);

private:
    void run(std::stop_token stop);
    PlatformClient currentClient() const;

    mutable std::mutex mutex_;
    PlatformClient client_;
    Clock& clock_;
    QObject* receiver_;
    std::function<void(const AccountSummary&)> onSummary_;
    std::jthread thread_; // last member: started after everything it uses
};

} // namespace orvane
