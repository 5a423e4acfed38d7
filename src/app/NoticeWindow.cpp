#include "app/NoticeWindow.h"

#include "gui/Clock.h"
#include "gui/WindowKeys.h"

#include "ui_NoticeWindow.h"

namespace orvane {

NoticeWindow::NoticeWindow(const QString& notice, Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::NoticeWindow>())
{
    ui_->setupUi(this);
    closeOnEscape(*this);
    // "<br>" marks a line break (CR LF on Windows, a newline for Qt's text box).
    ui_->编辑框1->setPlainText(QString(notice).replace(QStringLiteral("<br>"), QStringLiteral("\n")));
    timer_ = clock.createTimer(this, [this] { tick(); });
    timer_->setAccuracy(TimerAccuracy::Precise); // its ticks are the seconds of the caption
    timer_->start(1000);
}

NoticeWindow::~NoticeWindow() = default;

QString NoticeWindow::text() const
{
    return ui_->编辑框1->toPlainText();
}

void NoticeWindow::tick()
{
    --counter_;
    setWindowTitle(QStringLiteral("自动关闭时间：%1 秒").arg(counter_));
    if (counter_ <= 1) {
        timer_->stop();
        close();
    }
}

} // namespace orvane
