#include "member/ui/ApiAccountWindow.h"

#include <QCloseEvent>

#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/PageHost.h"
#include "gui/PageMessages.h"
#include "member/ApiAccount.h"
#include "platform/gui/Clipboard.h"

#include "ui_ApiAccountWindow.h"

namespace orvane {

ApiAccountWindow::ApiAccountWindow(AppContext& context, PageHost& host, QWidget* parent)
    : QDialog(parent), context_(context), host_(host), ui_(std::make_unique<Ui::ApiAccountWindow>())
{
    ui_->setupUi(this);
    ui_->编辑框1->setText(fromGbk(context_.login.apiAccount));
    connect(ui_->按钮_随机生产API账号, &QPushButton::clicked, this, &ApiAccountWindow::renew);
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
    const ApiAccountProof proof{context_.login.securityQuestion, context_.login.securityAnswer,
                                context_.login.securityTextsAsTyped};
    save_.start(
        [this, client = context_.client(), name, proof](TaskRun& run) {
            ApiAccountSave save = saveApiAccount(client, name, proof);
            run.post([this, name, save = std::move(save), hold = run.hold()] { saved(name, save, hold); });
        },
        {{ui_->按钮_随机生产API账号}});
}

void ApiAccountWindow::saved(const std::string& name, const ApiAccountSave& save, const TaskHold& hold)
{
    if (save.token) {
        context_.login.apiAccount = name;
        context_.login.token = *save.token;
        host_.credentialsChanged();
    }
    // The name in force: the new one, or the old one when the platform did not take it.
    ui_->编辑框1->setText(fromGbk(context_.login.apiAccount));
    PageMessages(context_.messages, this).show(save.message, hold);
}

void ApiAccountWindow::copy()
{
    context_.clipboard.setText(ui_->编辑框1->text());
    PageMessages(context_.messages, this).say(QStringLiteral("快捷复制Ctrl + V 即可粘贴！"));
}

void ApiAccountWindow::reject()
{
    if (!save_.isRunning()) {
        QDialog::reject();
    }
}

void ApiAccountWindow::closeEvent(QCloseEvent* event)
{
    if (save_.isRunning()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace orvane
