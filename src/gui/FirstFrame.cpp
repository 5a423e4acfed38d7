#include "gui/FirstFrame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace orvane {
namespace {

// Watches the window's paint events; deletes itself once it has handed `then` on.
class FirstFrameWatch final : public QObject {
public:
    FirstFrameWatch(QWidget* window, std::function<void()> then, int fallbackMs)
        : QObject(window), window_(window), then_(std::move(then))
    {
        window->installEventFilter(this);
        QTimer::singleShot(fallbackMs, this, [this] { handOn(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint) {
            // Queued: this paint and the flush that puts it on the screen end first.
            QTimer::singleShot(0, this, [this] { handOn(); });
        }
        return false;
    }

private:
    void handOn()
    {
        if (!then_) {
            return;
        }
        window_->removeEventFilter(this);
        std::function<void()> then = std::move(then_);
        then_ = nullptr;
        deleteLater();
        then();
    }

    QWidget* window_;
    std::function<void()> then_;
};

} // namespace

void afterFirstFrame(QWidget* window, std::function<void()> then, int fallbackMs)
{
    new FirstFrameWatch(window, std::move(then), fallbackMs);
}

} // namespace orvane
