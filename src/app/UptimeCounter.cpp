#include "app/UptimeCounter.h"

namespace orvane {

namespace {

QString twoDigits(long long value)
{
    return (QStringLiteral("0") + QString::number(value)).right(2);
}

} // namespace

bool UptimeCounter::tick()
{
    ++ticks_;
    if (++seconds_ == 60) {
        seconds_ = 0;
        ++minutes_;
    }
    if (minutes_ == 60) {
        minutes_ = 0;
        ++hours_;
    }
    return ticks_ == 1;
}

QString UptimeCounter::text() const
{
    return QStringLiteral("已运行：") + twoDigits(hours_) + QStringLiteral(":") + twoDigits(minutes_) +
           QStringLiteral(":") + twoDigits(seconds_);
}

} // namespace orvane
