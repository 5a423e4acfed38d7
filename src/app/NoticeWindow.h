#pragma once
// "公告": shows the server's general notice and closes itself after its countdown from 35; the
// caption counts down "自动关闭时间：N 秒" each second.
#include <QWidget>

#include <memory>

namespace Ui {
class NoticeWindow;
}

namespace orvane {

class Clock;
class Timer;

class NoticeWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCountdown = 35;

    // notice: the notice text with "<br>" for line breaks.
    NoticeWindow(const QString& notice, Clock& clock, QWidget* parent = nullptr);
    ~NoticeWindow() override;

    QString text() const;

private:
    void tick();

    std::unique_ptr<Ui::NoticeWindow> ui_;
    std::unique_ptr<Timer> timer_;
    int counter_ = kCountdown;
};

} // namespace orvane
