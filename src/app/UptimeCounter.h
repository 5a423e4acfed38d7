#pragma once
// The counters of the uptime clock "运行时钟": seconds, minutes, hours and ticks since the
// MainWindow was created.
#include <QString>

namespace orvane {

class UptimeCounter {
public:
    // One second more; returns true on the first tick.
    bool tick();
    // "已运行：" H ":" M ":" S, each the last two characters of "0" + the number (123 h -> "23").
    QString text() const;
    long long ticks() const { return ticks_; }

private:
    long long ticks_ = 0;
    int seconds_ = 0;
    int minutes_ = 0;
    long long hours_ = 0;
};

} // namespace orvane
