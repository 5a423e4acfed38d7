#include "StartupProbe.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace orvane {
namespace {

class ShownProbe final : public QObject {
public:
    ShownProbe(QApplication& app, QByteArray windowClass, int lingerMs)
        : QObject(&app), windowClass_(std::move(windowClass)), lingerMs_(lingerMs)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!done_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow() && watched->inherits(windowClass_.constData())) {
            done_ = true;
            // After this paint has ended: the frame is complete.
            QTimer::singleShot(0, this, [this] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                // Ends the process at once: neither work queued behind this frame nor the
                // program's tear-down counts.
                if (lingerMs_ <= 0) {
                    std::_Exit(0);
                }
                QTimer::singleShot(lingerMs_, this, [] { std::_Exit(0); });
            });
        }
        return false;
    }

private:
    QByteArray windowClass_;
    int lingerMs_;
    bool done_ = false;
};

} // namespace

void installStartupProbe(QApplication& app)
{
    const char* windowClass = std::getenv("ORVANE_STARTUP_PROBE");
    if (windowClass == nullptr || *windowClass == '\0') {
        return;
    }
    const char* linger = std::getenv("ORVANE_STARTUP_PROBE_LINGER_MS");
    app.installEventFilter(new ShownProbe(app, windowClass, linger != nullptr ? std::atoi(linger) : 0));
}

} // namespace orvane
