#include "gui/CalendarTime.h"

#include <QDateTime>

namespace orvane {

QDate today(const Clock& clock)
{
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock.wallTime().time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(ms.count()).date();
}

WallClock wallSeconds(const Clock& clock)
{
    return [&clock] {
        return static_cast<std::int64_t>(
            std::chrono::duration_cast<std::chrono::seconds>(clock.wallTime().time_since_epoch()).count());
    };
}

} // namespace orvane
