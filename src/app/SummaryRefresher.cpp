#include "app/SummaryRefresher.h"

#include "app/Clock.h"

#include <QMetaObject>
#include <QObject>

namespace orvane {

SummaryRefresher::SummaryRefresher(PlatformClient client, Clock& clock, QObject* receiver,
                                   std::function<void(const AccountSummary&)> onSummary)
    : client_(std::move(client)), clock_(clock), receiver_(receiver), onSummary_(std::move(onSummary)),
      thread_([this](std::stop_token stop) { run(std::move(stop)); })
{
}

SummaryRefresher::~SummaryRefresher()
{
    thread_.request_stop();
    thread_.join();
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

void SummaryRefresher::run(std::stop_token stop)
{
    do {
        // The stop that ends the loop also ends a request in flight.
        if (std::optional<AccountSummary> summary = requestSummary(currentClient().withStop(stop))) {
            QMetaObject::invokeMethod(
                receiver_, [onSummary = onSummary_, summary = *summary] { onSummary(summary); },
                Qt::QueuedConnection);
        }
    } while (clock_.sleepFor(std::chrono::milliseconds(kPeriodMs), stop));
}

} // namespace orvane
