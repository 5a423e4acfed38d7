#include "support/gui/ManualClock.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace orvane {

class ManualClock::ManualTimer final : public Timer {
public:
    ManualTimer(ManualClock& clock, std::uint64_t id, QObject* context, std::function<void()> callback)
        : clock_(&clock), id_(id), context_(context), callback_(std::move(callback))
    {
    }
    ~ManualTimer() override
    {
        if (clock_ != nullptr) {
            clock_->remove(id_);
        }
    }

    void setAccuracy(TimerAccuracy accuracy) override { accuracy_ = accuracy; }
    TimerAccuracy accuracy() const override { return accuracy_; }
    void start(int periodMs) override
    {
        period_ = periodMs;
        active_ = true;
        due_ = clock_ != nullptr ? clock_->now().count() + periodMs : 0;
    }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }
    int period() const override { return period_; }

    // Fires once at its due time and schedules the next one.
    void fire()
    {
        due_ += period_ > 0 ? period_ : 1;
        if (context_ != nullptr) {
            // A copy: the callback may destroy this timer.
            const std::function<void()> callback = callback_;
            callback();
        }
    }

    std::int64_t due() const { return due_; }
    void detach() { clock_ = nullptr; }

private:
    ManualClock* clock_;
    std::uint64_t id_;
    QPointer<QObject> context_;
    std::function<void()> callback_;
    int period_ = 0;
    TimerAccuracy accuracy_ = TimerAccuracy::Coarse;
    bool active_ = false;
    std::int64_t due_ = 0;
};

ManualClock::~ManualClock()
{
    for (auto& [id, timer] : timers_) {
        timer->detach();
    }
    // Workers of windows that have gone leave their sleep on their stop; the clock waits for them
    // to be out of it (bounded), since nobody waits for those workers.
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(10), [&] { return sleepers_ == 0; });
}

std::unique_ptr<Timer> ManualClock::createTimer(QObject* context, std::function<void()> callback)
{
    const std::uint64_t id = nextId_++;
    auto timer = std::make_unique<ManualTimer>(*this, id, context, std::move(callback));
    timers_[id] = timer.get();
    return timer;
}

void ManualClock::remove(std::uint64_t id)
{
    timers_.erase(id);
}

bool ManualClock::sleepFor(std::chrono::milliseconds duration, std::stop_token stop)
{
    std::unique_lock lock(mutex_);
    const std::int64_t deadline = nowMs_ + duration.count();
    ++sleepers_;
    changed_.notify_all();
    const bool elapsed = changed_.wait(lock, stop, [&] { return nowMs_ >= deadline; });
    --sleepers_;
    changed_.notify_all();
    return elapsed;
}

void ManualClock::setNow(std::int64_t ms)
{
    std::lock_guard lock(mutex_);
    nowMs_ = ms;
    changed_.notify_all();
}

void ManualClock::advance(std::chrono::milliseconds duration)
{
    const std::int64_t target = now().count() + duration.count();
    for (;;) {
        // The earliest active timer due by the target; ties go to the timer created first.
        std::optional<std::uint64_t> nextId;
        std::int64_t nextDue = target + 1;
        for (const auto& [id, timer] : timers_) {
            if (timer->isActive() && timer->due() < nextDue) {
                nextId = id;
                nextDue = timer->due();
            }
        }
        if (!nextId) {
            break;
        }
        setNow(nextDue);
        timers_.at(*nextId)->fire(); // may create, stop or destroy timers
    }
    setNow(target);
}

std::chrono::milliseconds ManualClock::now() const
{
    std::lock_guard lock(mutex_);
    return std::chrono::milliseconds(nowMs_);
}

int ManualClock::activeTimers(TimerAccuracy accuracy) const
{
    int count = 0;
    for (const auto& [id, timer] : timers_) {
        count += timer->isActive() && timer->accuracy() == accuracy ? 1 : 0;
    }
    return count;
}

int ManualClock::sleepers() const
{
    std::lock_guard lock(mutex_);
    return sleepers_;
}

bool ManualClock::waitForSleepers(int count, std::chrono::milliseconds limit) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return sleepers_ >= count; });
}

std::chrono::system_clock::time_point ManualClock::wallTime() const
{
    std::lock_guard lock(mutex_);
    return wallAtZero_ + std::chrono::milliseconds(nowMs_);
}

void ManualClock::setWallTime(std::chrono::system_clock::time_point at)
{
    std::lock_guard lock(mutex_);
    wallAtZero_ = at - std::chrono::milliseconds(nowMs_);
}

} // namespace orvane
