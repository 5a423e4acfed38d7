#include "account/ui/SecurityCheckWindow.h"

#include "account/SecurityAnswers.h"
#include "account/SecurityRequests.h"
#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/PageMessages.h"
#include "gui/SendableText.h"
#include "gui/WindowKeys.h"

#include "ui_SecurityCheckWindow.h"

namespace orvane {

SecurityCheckWindow::SecurityCheckWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), ui_(std::make_unique<Ui::SecurityCheckWindow>()),
      messages_(context.messages(), this), task_(this, context)
{
    ui_->setupUi(this);
    closeOnEscape(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui_->按钮1, &QPushButton::clicked, this, &SecurityCheckWindow::confirm);
    connect(ui_->编辑框1, &QLineEdit::returnPressed, this, &SecurityCheckWindow::confirm);
    ui_->编辑框1->setFocus();
    connect(ui_->按钮2, &QPushButton::clicked, this, &QWidget::close);
}

SecurityCheckWindow::~SecurityCheckWindow() = default;

QStringList SecurityCheckWindow::questions()
{
    return {QStringLiteral("你喜欢的颜色是什么"), QStringLiteral("你小学老师名字是什么"),
            QStringLiteral("你喜欢的音乐叫什么"), QStringLiteral("你的偶像名字是什么")};
}

void SecurityCheckWindow::confirm()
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
    const LoginState& login = context_.login();
    task_.start(
        [this, account = login.account, password = login.password, question, answer](TaskRun& run) {
            const PlatformClient& client = run.client();
            const std::string reply = requestSecurityCheck(client, account, password, question, answer);
            run.post([this, accepted = securityCheckAccepted(reply), question, answer, hold = run.hold()] {
                answered(accepted, question, answer, hold);
            });
        },
        {.controls = {ui_->按钮1}});
}

void SecurityCheckWindow::answered(bool accepted, const std::string& question, const std::string& answer,
                                   TaskHold hold)
{
    if (!accepted) {
        messages_.show(securityCheckRefusal(), std::move(hold));
        return;
    }
    // Only what the platform confirmed proves the later changes; a failed check stores nothing.
    context_.takeSecurityTexts(question, answer, false);
    context_.markSecurityCheckPassed();
    // The box outlives this window, which closes now.
    messages_.over(parentWidget()).inform(QStringLiteral("验证成功,请重新打开相应功能."));
    emit passed();
    close();
}

} // namespace orvane
