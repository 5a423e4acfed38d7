#include "gui/SystemClock.h"

#include <QTimer>

#include <condition_variable>
#include <mutex>

namespace orvane {

namespace {

class QtTimer final : public Timer {
public:
    QtTimer(QObject* context, std::function<void()> callback)
    {
        QObject::connect(&timer_, &QTimer::timeout, context, std::move(callback));
    }
    void setAccuracy(TimerAccuracy accuracy) override
    {
        timer_.setTimerType(accuracy == TimerAccuracy::Precise ? Qt::PreciseTimer : Qt::CoarseTimer);
    }
    TimerAccuracy accuracy() const override
    {
        return timer_.timerType() == Qt::PreciseTimer ? TimerAccuracy::Precise : TimerAccuracy::Coarse;
    }
    void start(int periodMs) override { timer_.start(periodMs); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }
    int period() const override { return timer_.interval(); }

private:
    QTimer timer_;
};

} // namespace

std::unique_ptr<Timer> SystemClock::createTimer(QObject* context, std::function<void()> callback)
{
    return std::make_unique<QtTimer>(context, std::move(callback));
}

bool SystemClock::sleepFor(std::chrono::milliseconds duration, std::stop_token stop)
{
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // Nothing notifies wake: the wait ends when the time has passed or a stop is requested.
    wake.wait_for(lock, stop, duration, [] { return false; });
    return !stop.stop_requested();
}

std::chrono::milliseconds SystemClock::now() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

std::chrono::system_clock::time_point SystemClock::wallTime() const
{
    return std::chrono::system_clock::now();
}

} // namespace orvane
