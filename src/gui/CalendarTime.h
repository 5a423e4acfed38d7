#pragma once
// The clock's calendar time in the shapes the windows and the core take.
#include <QDate>

#include "gui/Clock.h"
#include "platform/WallClock.h"

namespace orvane {

// The local date of the clock's calendar time.
QDate today(const Clock& clock);

// The clock's calendar time for the core; the clock must outlive the function.
WallClock wallSeconds(const Clock& clock);

} // namespace orvane
