#include "app/LoadingWindow.h"

#include "gui/Clock.h"

#include "ui_LoadingWindow.h"

namespace orvane {

LoadingWindow::LoadingWindow(Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::LoadingWindow>())
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_ShowWithoutActivating);
    timer_ = clock.createTimer(this, [this] {
        ui_->进度条1->setValue(std::min(ui_->进度条1->value() + 1, ui_->进度条1->maximum()));
    });
    timer_->start(500);
}

LoadingWindow::~LoadingWindow() = default;

int LoadingWindow::progress() const
{
    return ui_->进度条1->value();
}

} // namespace orvane
