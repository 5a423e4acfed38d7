#include "dockings/ui/JoinDockingWindow.h"

#include <QPointer>

#include "dockings/DockingRequests.h"
#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/PageMessages.h"
#include "gui/SendableText.h"
#include "gui/WindowKeys.h"

#include "ui_JoinDockingWindow.h"

namespace orvane {

JoinDockingWindow::JoinDockingWindow(AppContext& context, QWidget* parent, std::function<void()> onJoined)
    : QWidget(parent, Qt::Window), context_(context), onJoined_(std::move(onJoined)),
      ui_(std::make_unique<Ui::JoinDockingWindow>()), messages_(context.messages(), this)
{
    ui_->setupUi(this);
    closeOnEscape(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui_->标签_提示->setText(QStringLiteral("1，用户需要和卡商对接，需和卡商协商，由卡商创建对接！\n\n"
                                           "2，卡商将对接码发给用户，由用户加入专属对接！\n\n"
                                           "3，用户加入专属对接后，该项目只能获取该卡商的手机号！\n\n"
                                           "4，同个项目有多个专属对接，获取随机指定专属对接的号！"));
    connect(ui_->按钮1, &QPushButton::clicked, this, &JoinDockingWindow::joinClicked);
    connect(ui_->编辑框1, &QLineEdit::returnPressed, this, &JoinDockingWindow::joinClicked);
}

JoinDockingWindow::~JoinDockingWindow() = default;

void JoinDockingWindow::joinClicked()
{
    if (join_.isRunning()) {
        return;
    }
    if (const FormCheck unsendable = unsendableBox({ui_->编辑框1})) {
        messages_.show(*unsendable);
        return;
    }
    const std::string code = toGbk(ui_->编辑框1->text().trimmed());
    if (code.empty()) {
        messages_.say(QStringLiteral("请输入专属对接 的 对接码！"));
        return;
    }
    // The button stays disabled while the question is up, so the join cannot start twice.
    ui_->按钮1->setEnabled(false);
    messages_.confirm(QStringLiteral("如果当前你只需要该对接，那么系统将自动将该项目以前对接进行暂停！\n\n"
                                     "如果不暂停，将有可能获取到以前对接手机号！\n\n"
                                     "如果不暂停，以前对接无手机，将会出现 没有手机号！"),
                      [this, code](bool pauseOthers) {
                          ui_->按钮1->setEnabled(true);
                          startJoin(code, pauseOthers);
                      });
}

void JoinDockingWindow::startJoin(const std::string& code, bool pauseOthers)
{
    // A join runs to its end when the window closes; the page then shows its outcome and reloads.
    join_.start(
        [messages = messages_.orElseOver(parentWidget()), pageMessages = messages_.over(parentWidget()),
         window = QPointer<JoinDockingWindow>(this), page = QPointer<QWidget>(parentWidget()),
         onJoined = onJoined_, code, pauseOthers](TaskRun& run) {
            const Outcome outcome = joinDockingExclusively(run.client(), code, pauseOthers);
            run.post([messages, pageMessages, window, page, onJoined, outcome, hold = run.hold()] {
                if (!outcome.succeeded()) {
                    messages.show(*outcome.message, hold);
                    return;
                }
                // The page shows the message: this window closes.
                pageMessages.say(QStringLiteral("恭喜加入专属对接成功"));
                if (window) {
                    window->close();
                }
                if (page && onJoined) {
                    onJoined();
                }
            });
        },
        {.controls = {ui_->按钮1}, .lastsWith = parentWidget()});
}

} // namespace orvane
