#pragma once
// A clock that only moves when told to: tests drive the GUI timers and release sleeping workers
// by advancing it, without waiting for real time to pass.
#include "gui/Clock.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>

namespace orvane {

class ManualClock final : public Clock {
public:
    ManualClock() = default;
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    std::unique_ptr<Timer> createTimer(QObject* context, std::function<void()> callback) override;
    bool sleepFor(std::chrono::milliseconds duration, std::stop_token stop) override;

    // GUI thread: moves time forward, firing every timer that falls due on the way, in time order
    // (a timer with period p fires at each multiple of p after its start), and waking the sleepers
    // whose time has come.
    void advance(std::chrono::milliseconds duration);
    std::chrono::milliseconds now() const override;
    // The calendar time moves with now(), from the real time when the clock was made until a test
    // sets it.
    std::chrono::system_clock::time_point wallTime() const override;
    void setWallTime(std::chrono::system_clock::time_point at);
    // Number of active timers of that accuracy.
    int activeTimers(TimerAccuracy accuracy) const;
    // Number of worker threads currently inside sleepFor.
    int sleepers() const;
    // Waits (bounded by the real-time limit) until at least count workers sleep.
    bool waitForSleepers(int count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

private:
    class ManualTimer;
    friend class ManualTimer;
    void remove(std::uint64_t id);
    void setNow(std::int64_t ms);

    mutable std::mutex mutex_;
    mutable std::condition_variable_any changed_;
    std::int64_t nowMs_ = 0;
    std::chrono::system_clock::time_point wallAtZero_ = std::chrono::system_clock::now();
    int sleepers_ = 0;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, ManualTimer*> timers_; // GUI thread only
};

} // namespace orvane
