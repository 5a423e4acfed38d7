#pragma once
// "加载中，请稍后...": a small always-on-top window that workers open and close around their
// requests. Its half-second timer advances a hidden progress bar that stops at 100, so the window
// stays until it is closed.
#include <QWidget>

#include <memory>

namespace Ui {
class LoadingWindow;
}

namespace orvane {

class Clock;
class Timer;

class LoadingWindow final : public QWidget {
    Q_OBJECT
public:
    LoadingWindow(Clock& clock, QWidget* parent = nullptr);
    ~LoadingWindow() override;

    int progress() const;

private:
    std::unique_ptr<Ui::LoadingWindow> ui_;
    std::unique_ptr<Timer> timer_;
};

} // namespace orvane
