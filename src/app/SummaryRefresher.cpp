#include "app/SummaryRefresher.h"

#include <chrono>

namespace orvane {

SummaryRefresher::SummaryRefresher(PlatformClient client, Clock& clock, QObject* receiver,
                                   std::function<void(const AccountSummary&)> onSummary)
    : client_(std::move(client)), task_(receiver)
{
    task_.startRepeating(
        [this, onSummary = std::move(onSummary)](TaskRun& run) {
            // A failed pass changes nothing; the stop that ends the task also ends a request in flight.
            if (std::optional<AccountSummary> summary =
                    requestSummary(currentClient().withStop(run.stopToken()))) {
                run.post([onSummary, summary = *summary] { onSummary(summary); });
            }
        },
        std::chrono::milliseconds(kPeriodMs), clock);
}

void SummaryRefresher::setClient(PlatformClient client)
{
    std::lock_guard lock(mutex_);
    client_ = std::move(client);
}

PlatformClient SummaryRefresher::currentClient() const
{
    std::lock_guard lock(mutex_);
    return client_;
}

} // namespace orvane
