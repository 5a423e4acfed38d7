#include "app/StartupProbe.h"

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
    ShownProbe(QApplication& app, QByteArray windowClass)
        : QObject(&app), windowClass_(std::move(windowClass))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!done_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow() && watched->inherits(windowClass_.constData())) {
            done_ = true;
            // After this paint has ended: the frame is complete.
            QTimer::singleShot(0, this, [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    QByteArray windowClass_;
    bool done_ = false;
};

} // namespace

void installStartupProbe(QApplication& app)
{
    const char* windowClass = std::getenv("ORVANE_STARTUP_PROBE");
    if (windowClass == nullptr || *windowClass == '\0') {
        return;
    }
    app.installEventFilter(new ShownProbe(app, windowClass));
}

} // namespace orvane
