#include "app/SummaryRefresher.h"

#include <chrono>

namespace orvane {

SummaryRefresher::SummaryRefresher(PlatformClient client, Clock& clock, QObject* receiver,
                                   std::function<void(const AccountSummary&)> onSummary)
    : current_(std::make_shared<CurrentClient>()), task_(receiver)
{
    current_->client = std::move(client);
    task_.startRepeating(
        [current = current_, onSummary = std::move(onSummary)](TaskRun& run) {
            PlatformClient passClient;
            {
                const std::lock_guard lock(current->mutex);
                passClient = current->client;
            }
            // A failed pass changes nothing; the stop that ends the task also ends a request in flight.
            if (std::optional<AccountSummary> summary =
                    requestSummary(passClient.withStop(run.stopToken()))) {
                run.post([onSummary, summary = *summary] { onSummary(summary); });
            }
        },
        std::chrono::milliseconds(kPeriodMs), clock);
}

void SummaryRefresher::setClient(PlatformClient client)
{
    const std::lock_guard lock(current_->mutex);
    current_->client = std::move(client);
}

} // namespace orvane
