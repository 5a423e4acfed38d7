#include "member/ui/ApiAccountWindow.h"

#include <QPointer>

#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/LastingOutcome.h"
#include "gui/PageHost.h"
#include "gui/PageMessages.h"
#include "member/ApiAccount.h"
#include "platform/gui/Clipboard.h"

#include "ui_ApiAccountWindow.h"

namespace orvane {

ApiAccountWindow::ApiAccountWindow(AppContext& context, PageHost& host, QWidget* parent)
    : QDialog(parent), context_(context), host_(host), ui_(std::make_unique<Ui::ApiAccountWindow>()),
      messages_(context.messages(), this)
{
    ui_->setupUi(this);
    ui_->编辑框1->setText(fromGbk(context_.login().apiAccount));
    connect(ui_->按钮_随机生产API账号, &QPushButton::clicked, this, &ApiAccountWindow::renew);
    // Enter copies the name; renewing it, which changes the account, takes a click.
    ui_->按钮_随机生产API账号->setAutoDefault(false);
    ui_->按钮_复制->setDefault(true);
    connect(ui_->按钮_复制, &QPushButton::clicked, this, &ApiAccountWindow::copy);
}

ApiAccountWindow::~ApiAccountWindow() = default;

void ApiAccountWindow::renew()
{
    if (save_.isRunning()) {
        return;
    }
    const std::string name = drawApiAccountName();
    ui_->编辑框1->setText(fromGbk(name));
    const ApiAccountProof proof{context_.login().securityQuestion, context_.login().securityAnswer,
                                context_.login().securityTextsAsTyped};
    // The save runs to its end when the window closes, so that the client takes the new token.
    QWidget* holder = outcomeHolder(context_, this);
    save_.start(
        [&context = context_, &host = host_, window = QPointer<ApiAccountWindow>(this),
         messages = messages_.orElseOver(holder), name, proof](TaskRun& run) {
            ApiAccountSave save = saveApiAccount(run.client(), name, proof);
            run.post([&context, &host, window, messages, name, save = std::move(save), hold = run.hold()] {
                saved(context, host, window, messages, name, save, hold);
            });
        },
        {.controls = {ui_->按钮_随机生产API账号}, .lastsWith = holder});
}

void ApiAccountWindow::saved(AppContext& context, PageHost& host, ApiAccountWindow* window,
                             const PageMessages& messages, const std::string& name,
                             const ApiAccountSave& save, const TaskHold& hold)
{
    if (save.value) {
        context.takeApiAccount(name, *save.value);
        host.credentialsChanged();
    }
    if (window != nullptr) {
        // The name in force: the new one, or the old one when the platform did not take it.
        window->ui_->编辑框1->setText(fromGbk(context.login().apiAccount));
    }
    // Over the window while it is open, else over the window it was opened from.
    messages.show(*save.message, hold);
}

void ApiAccountWindow::copy()
{
    context_.clipboard().setText(ui_->编辑框1->text());
    messages_.say(QStringLiteral("快捷复制Ctrl + V 即可粘贴！"));
}

} // namespace orvane
