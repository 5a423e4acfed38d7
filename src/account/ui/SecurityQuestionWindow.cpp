#include "account/ui/SecurityQuestionWindow.h"

#include "account/SecurityAnswers.h"
#include "account/SecurityRequests.h"
#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/MessageService.h"
#include "gui/PageMessages.h"
#include "gui/WindowKeys.h"

#include "ui_SecurityQuestionWindow.h"

namespace orvane {

SecurityQuestionWindow::SecurityQuestionWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), ui_(std::make_unique<Ui::SecurityQuestionWindow>()),
      messages_(std::make_unique<PageMessages>(context.messages, this)), task_(this)
{
    ui_->setupUi(this);
    closeOnEscape(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui_->按钮1, &QPushButton::clicked, this, &SecurityQuestionWindow::submit);
}

SecurityQuestionWindow::~SecurityQuestionWindow() = default;

void SecurityQuestionWindow::submit()
{
    if (task_.isRunning()) {
        return;
    }
    const std::string question = toGbk(ui_->组合框1->currentText());
    const std::string answer = toGbk(ui_->编辑框1->text());
    if (const std::optional<UserMessage> refused = checkSecurityChange(question, answer)) {
        messages_->show(*refused);
        return;
    }
    const LoginState& login = context_.login;
    const SecurityProof proof{login.account, login.securityQuestion, login.securityAnswer,
                              login.securityTextsAsTyped};
    task_.start(
        [this, client = context_.client(), proof, question, answer](TaskRun& run) {
            const ChangeResult result = changeResult(
                requestSecurityChange(client.withStop(run.stopToken()), proof, question, answer));
            run.post([this, result, question, answer, hold = run.hold()]() mutable {
                if (!result.changed) {
                    messages_->show(result.message, std::move(hold));
                    return;
                }
                context_.login.securityQuestion = question;
                context_.login.securityAnswer = answer;
                context_.login.securityTextsAsTyped = true;
                context_.messages.open(parentWidget(), fromGbk(result.message.text));
                close();
            });
        },
        {.controls = {ui_->按钮1}});
}

} // namespace orvane
