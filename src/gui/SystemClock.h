#pragma once
// Real time: QTimer for the GUI timers, a condition variable for the interruptible sleeps.
#include "gui/Clock.h"

namespace orvane {

class SystemClock final : public Clock {
public:
    std::unique_ptr<Timer> createTimer(QObject* context, std::function<void()> callback) override;
    bool sleepFor(std::chrono::milliseconds duration, std::stop_token stop) override;
    std::chrono::milliseconds now() const override;
    std::chrono::system_clock::time_point wallTime() const override;
};

} // namespace orvane
