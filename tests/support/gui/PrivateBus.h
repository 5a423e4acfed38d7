#pragma once
// A session bus of the test program's own: a dbus-daemon started for it and ended with it, so that
// a test meets neither the desktop's bus nor another test's.
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>

#include "support/Waits.h"

namespace orvane::test {

class PrivateBus {
public:
    PrivateBus() = default;
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    ~PrivateBus() { stop(); }

    // Starts the daemon and waits up to waitMs for the address it prints; false when dbus-daemon
    // cannot be started here.
    bool start(int waitMs = kWaitMs)
    {
        daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                      QStringLiteral("--print-address")});
        if (!daemon_.waitForStarted(waitMs)) {
            return false;
        }
        const QDeadlineTimer deadline(waitMs);
        while (!daemon_.canReadLine() &&
               daemon_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
        }
        if (daemon_.canReadLine()) {
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        }
        return true;
    }

    // The daemon's address; empty when it printed none in time.
    const QString& address() const { return address_; }

    void stop()
    {
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.kill();
            daemon_.waitForFinished();
        }
    }

private:
    QProcess daemon_;
    QString address_;
};

} // namespace orvane::test
