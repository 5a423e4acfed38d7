#include "account/ui/SecurityQuestionWindow.h"

#include <QPointer>

#include "account/SecurityAnswers.h"
#include "account/SecurityRequests.h"
#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/LastingOutcome.h"
#include "gui/PageMessages.h"
#include "gui/SendableText.h"
#include "gui/WindowKeys.h"

#include "ui_SecurityQuestionWindow.h"

namespace orvane {

SecurityQuestionWindow::SecurityQuestionWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), ui_(std::make_unique<Ui::SecurityQuestionWindow>()),
      messages_(context.messages(), this), task_(this, context)
{
    ui_->setupUi(this);
    closeOnEscape(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui_->按钮1, &QPushButton::clicked, this, &SecurityQuestionWindow::submit);
    connect(ui_->编辑框1, &QLineEdit::returnPressed, this, &SecurityQuestionWindow::submit);
    ui_->编辑框1->setFocus();
}

SecurityQuestionWindow::~SecurityQuestionWindow() = default;

void SecurityQuestionWindow::submit()
{
    if (task_.isRunning()) {
        return;
    }
    if (const FormCheck unsendable = unsendableBox({ui_->编辑框1})) {
        messages_.show(*unsendable);
        return;
    }
    const std::string question = toGbk(ui_->组合框1->currentText());
    const std::string answer = toGbk(ui_->编辑框1->text());
    if (const FormCheck refused = checkSecurityChange(question, answer)) {
        messages_.show(*refused);
        return;
    }
    const LoginState& login = context_.login();
    const SecurityProof proof{login.account, login.securityQuestion, login.securityAnswer,
                              login.securityTextsAsTyped};
    // The change runs to its end when the window closes: later requests prove with the new answer.
    QWidget* holder = outcomeHolder(context_, this);
    task_.start(
        [&context = context_, window = QPointer<SecurityQuestionWindow>(this),
         holder = QPointer<QWidget>(holder), messages = messages_.orElseOver(holder), proof, question,
         answer](TaskRun& run) {
            const Outcome result = changeResult(requestSecurityChange(run.client(), proof, question, answer));
            run.post(
                [&context, window, holder, messages, result, question, answer, hold = run.hold()]() mutable {
                    if (!result.succeeded()) {
                        messages.show(*result.message, std::move(hold));
                        return;
                    }
                    context.takeSecurityTexts(question, answer, true);
                    // The box outlives this window, which closes now.
                    messages.over(window ? window->parentWidget() : holder.data()).show(*result.message);
                    if (window) {
                        window->close();
                    }
                });
        },
        {.controls = {ui_->按钮1}, .lastsWith = holder});
}

} // namespace orvane
