#pragma once
// The time seam of the client: the GUI timers, the sleeps of worker threads and the calendar time.
// SystemClock runs on real time; ManualClock lets tests move time forward without waiting.
#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>

class QObject;

namespace orvane {

// A coarse timer may fire up to 5 % of its period early or late; a timer whose ticks a text counts
// as seconds is precise.
enum class TimerAccuracy { Coarse, Precise };

// A repeating timer that runs its callback on the GUI thread, like QTimer; coarse until told.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void setAccuracy(TimerAccuracy accuracy) = 0;
    virtual TimerAccuracy accuracy() const = 0;
    // (Re)starts with the given period; each period calls the callback until stopped.
    virtual void start(int periodMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int period() const = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // A stopped timer owned by the caller. The callback never runs after the timer or the context
    // object has been destroyed.
    virtual std::unique_ptr<Timer> createTimer(QObject* context, std::function<void()> callback) = 0;
    // Blocks the calling worker thread for the given time. Returns false as soon as a stop is
    // requested on the token (at once when it already is), true when the time passed.
    virtual bool sleepFor(std::chrono::milliseconds duration, std::stop_token stop) = 0;
    // Time since an arbitrary start that never goes back, for deadlines measured on this clock.
    virtual std::chrono::milliseconds now() const = 0;
    // The calendar time, for what is dated: the journal's entries, the record pages' "today".
    // Safe to call from any thread.
    virtual std::chrono::system_clock::time_point wallTime() const = 0;
};

} // namespace orvane
