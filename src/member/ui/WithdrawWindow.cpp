#include "member/ui/WithdrawWindow.h"

#include <QPointer>

#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/LastingOutcome.h"
#include "gui/PageHost.h"
#include "gui/PageMessages.h"
#include "gui/PngPicture.h"
#include "gui/WindowKeys.h"
#include "member/OpenIdBinding.h"
#include "member/Withdrawal.h"
#include "protocol/QrImage.h"

#include "ui_WithdrawWindow.h"

namespace orvane {

WithdrawWindow::WithdrawWindow(AppContext& context, std::optional<Money> balance, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), balance_(balance),
      ui_(std::make_unique<Ui::WithdrawWindow>()), messages_(context.messages(), this)
{
    ui_->setupUi(this);
    closeOnEscape(*this);
    setWide(false);
    connect(ui_->按钮1, &QPushButton::clicked, this, &WithdrawWindow::confirm);
    // Enter in the amount asks the withdrawal's question, as the button does.
    connect(ui_->编辑框1, &QLineEdit::returnPressed, this, &WithdrawWindow::confirm);
    ui_->编辑框1->setFocus();
    connect(ui_->按钮2, &QPushButton::clicked, this, &WithdrawWindow::bind);
}

WithdrawWindow::~WithdrawWindow() = default;

void WithdrawWindow::setWide(bool wide)
{
    wide_ = wide;
    setFixedSize(wide ? kWideWidth : kNarrowWidth, kHeight);
}

void WithdrawWindow::confirm()
{
    if (withdrawal_.isRunning()) {
        return;
    }
    const WithdrawalCheck check = checkWithdrawal(toGbk(ui_->编辑框1->text()), balance_);
    if (!check.request) {
        messages_.show(*check.refusal);
        return;
    }
    const WithdrawalRequest request = *check.request;
    messages_.askYesNo(fromGbk(withdrawalQuestion(request)), [this, request](bool yes) {
        if (yes) {
            withdraw(request);
        }
    });
}

void WithdrawWindow::withdraw(const WithdrawalRequest& request)
{
    // Money moves: the request runs to its end when the window closes, and its outcome is then
    // shown over the main window.
    QWidget* holder = outcomeHolder(context_, this);
    withdrawal_.start(
        [&context = context_, window = QPointer<WithdrawWindow>(this),
         messages = messages_.orElseOver(holder), request](TaskRun& run) {
            Outcome outcome = requestWithdrawal(run.client(), request);
            run.post([&context, window, messages, outcome = std::move(outcome), hold = run.hold()] {
                if (outcome.succeeded() && context.mainHost() != nullptr) {
                    context.mainHost()->refreshSummary(); // the balance has changed
                }
                if (!window || !outcome.succeeded()) {
                    messages.show(*outcome.message, hold);
                    return;
                }
                // The window goes once the user has read the confirmation.
                messages.show(
                    *outcome.message,
                    [window] {
                        if (window) {
                            window->close();
                        }
                    },
                    hold);
            });
        },
        {.controls = {ui_->按钮1}, .lastsWith = holder});
}

void WithdrawWindow::bind()
{
    if (binding_.isRunning()) {
        return;
    }
    setWide(true);
    const PlatformConfig& config = context_.config();
    const std::string qrAddress = openIdQrAddress(
        config.qrImageBase,
        openIdBindingAddress(config.openIdBrokerBase, config.openIdReturnBase, context_.login().account));
    binding_.startRepeating(
        [this, qrAddress, pass = 0](TaskRun& run) mutable {
            const PlatformClient& client = run.client();

            const int current = pass++;
            if (current == 0) {
                std::string png = downloadQrImage(qrAddress, run.stopToken());
                run.post([this, png = std::move(png)] { showPicture(ui_->图片框1, png); });
                startOpenIdBinding(client);
            } else if (current > kMaxPolls) {
                run.post([this] { bindingEnded(false); });
            } else if (queryOpenIdBound(client)) {
                run.post([this] { bindingEnded(true); });
            }
        },
        kPollPeriod, context_.clock());
}

void WithdrawWindow::bindingEnded(bool bound)
{
    // A pass that ended while the stop of an earlier one was on its way.
    if (!wide_) {
        return;
    }
    binding_.stop();
    setWide(false);
    messages_.inform(bound
                         ? QStringLiteral("绑定成功，可以提现啦，下次如果需要更换微信，点击绑定OPENID即可！")
                         : QStringLiteral("绑定超时，请重新点击绑定微信OPENID"));
}

} // namespace orvane
