#pragma once
// One window of a kind at a time: opening it again while it is open raises the open one instead
// of making a second.
#include <QPointer>
#include <QWidget>

namespace orvane {

class SingleWindow {
public:
    // True, with the open window raised and activated, when one is open. A window closed but
    // not yet deleted is no longer open.
    bool raiseOpen() const
    {
        if (window_.isNull() || !window_->isVisible()) {
            return false;
        }
        window_->show();
        window_->raise();
        window_->activateWindow();
        return true;
    }
    // The window just opened; forgotten once it is destroyed.
    void track(QWidget* window) { window_ = window; }
    QWidget* window() const { return window_.data(); }

private:
    QPointer<QWidget> window_;
};

} // namespace orvane
