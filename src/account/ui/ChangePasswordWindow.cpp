#include "account/ui/ChangePasswordWindow.h"

#include "account/AccountRules.h"
#include "account/SecurityAnswers.h"
#include "account/SecurityRequests.h"
#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/LastingOutcome.h"
#include "gui/PageHost.h"
#include "gui/PageMessages.h"
#include "gui/SendableText.h"
#include "gui/WindowKeys.h"

#include "ui_ChangePasswordWindow.h"

namespace orvane {

ChangePasswordWindow::ChangePasswordWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), ui_(std::make_unique<Ui::ChangePasswordWindow>()),
      messages_(context.messages(), this), task_(this, context)
{
    ui_->setupUi(this);
    closeOnEscape(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui_->按钮1, &QPushButton::clicked, this, &ChangePasswordWindow::submit);
    // Enter moves from the new password to its repetition, and submits from there.
    connect(ui_->编辑框2, &QLineEdit::returnPressed, ui_->编辑框3, qOverload<>(&QWidget::setFocus));
    connect(ui_->编辑框3, &QLineEdit::returnPressed, this, &ChangePasswordWindow::submit);
    ui_->编辑框2->setFocus();
}

ChangePasswordWindow::~ChangePasswordWindow() = default;

void ChangePasswordWindow::submit()
{
    if (task_.isRunning()) {
        return;
    }
    if (const FormCheck unsendable = unsendableBox({ui_->编辑框2, ui_->编辑框3})) {
        messages_.show(*unsendable);
        return;
    }
    const std::string password = toGbk(ui_->编辑框2->text());
    const std::string confirmation = toGbk(ui_->编辑框3->text());
    if (const FormCheck refused = checkNewPassword(password, confirmation)) {
        messages_.show(*refused);
        return;
    }
    const LoginState& login = context_.login();
    const SecurityProof proof{login.account, login.securityQuestion, login.securityAnswer,
                              login.securityTextsAsTyped};
    // The change runs to its end when the window closes: the client must then use the new password.
    QWidget* holder = outcomeHolder(context_, this);
    task_.start(
        [&context = context_, messages = messages_.orElseOver(holder), proof, password,
         confirmation](TaskRun& run) {
            const Outcome result =
                changeResult(requestPasswordChange(run.client(), proof, password, confirmation));
            run.post([&context, messages, result, password, hold = run.hold()]() mutable {
                if (result.succeeded()) {
                    context.takeNewPassword(password);
                    if (context.mainHost() != nullptr) {
                        context.mainHost()->credentialsChanged();
                    }
                }
                messages.show(*result.message, std::move(hold));
            });
        },
        {.controls = {ui_->按钮1}, .lastsWith = holder});
}

} // namespace orvane
