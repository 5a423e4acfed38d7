#pragma once
// "提现": a withdrawal of part of the balance with its 2 % fee, and the binding of a WeChat
// OpenID by QR code, polled every two seconds until the platform confirms it, the window closes,
// or five minutes have passed. The window is as wide as its picture box only while binding.
#include <QWidget>

#include "gui/BackgroundTask.h"
#include "gui/PageMessages.h"
#include "text/Money.h"

#include <chrono>
#include <memory>
#include <optional>

namespace Ui {
class WithdrawWindow;
}

namespace orvane {

class AppContext;
struct WithdrawalRequest;

class WithdrawWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNarrowWidth = 351;
    static constexpr int kWideWidth = 550;
    static constexpr int kHeight = 232;
    static constexpr std::chrono::milliseconds kPollPeriod{2000};
    static constexpr int kMaxPolls = 150; // five minutes of polls

    // balance: the balance the main window shows, when it has one; no amount above it is sent.
    WithdrawWindow(AppContext& context, std::optional<Money> balance, QWidget* parent = nullptr);
    ~WithdrawWindow() override;

    bool isBinding() const { return binding_.isRunning(); }

private:
    void confirm();
    void withdraw(const WithdrawalRequest& request);
    void bind();
    // The poll's end: bound, or given up after kMaxPolls.
    void bindingEnded(bool bound);
    void setWide(bool wide);

    AppContext& context_;
    std::optional<Money> balance_;
    std::unique_ptr<Ui::WithdrawWindow> ui_;
    bool wide_ = false; // binding: the picture box shows
    PageMessages messages_;
    // Last: their workers end before the rest goes.
    BackgroundTask withdrawal_{this, context_};
    BackgroundTask binding_{this, context_};
};

} // namespace orvane
