#include "dockings/ui/DockingRemarkWindow.h"

#include <QPointer>

#include "dockings/DockingRequests.h"
#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/PageMessages.h"
#include "gui/SendableText.h"
#include "gui/WindowKeys.h"

#include "ui_DockingRemarkWindow.h"

namespace orvane {

DockingRemarkWindow::DockingRemarkWindow(AppContext& context, const DockingRow& row, int rowIndex,
                                         QWidget* parent, Remarked onRemarked)
    : QWidget(parent, Qt::Window), context_(context), onRemarked_(std::move(onRemarked)),
      ui_(std::make_unique<Ui::DockingRemarkWindow>()), messages_(context.messages(), this)
{
    ui_->setupUi(this);
    closeOnEscape(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui_->标签_提示->setText(
        QStringLiteral("1，备注内容可以自由添加\n\n2，可以备注自己需要记住的信息，如卡商联系方式"));
    ui_->编辑框1->setText(fromGbk(row.remark));
    ui_->编辑框2->setText(fromGbk(row.code));
    ui_->编辑框3->setText(QString::number(rowIndex));
    connect(ui_->按钮1, &QPushButton::clicked, this, &DockingRemarkWindow::change);
    connect(ui_->编辑框1, &QLineEdit::returnPressed, this, &DockingRemarkWindow::change);
}

DockingRemarkWindow::~DockingRemarkWindow() = default;

void DockingRemarkWindow::change()
{
    if (const FormCheck unsendable = unsendableBox({ui_->编辑框1})) {
        messages_.show(*unsendable);
        return;
    }
    const QString remark = ui_->编辑框1->text();
    if (remark.isEmpty()) {
        messages_.say(QStringLiteral("请输入要备注的内容"));
        return;
    }
    const QString code = ui_->编辑框2->text();
    // The change runs to its end when the window closes; the page then shows it.
    remark_.start(
        [messages = messages_.orElseOver(parentWidget()), pageMessages = messages_.over(parentWidget()),
         window = QPointer<DockingRemarkWindow>(this), page = QPointer<QWidget>(parentWidget()),
         onRemarked = onRemarked_, codeGbk = toGbk(code), remarkGbk = toGbk(remark)](TaskRun& run) {
            const Outcome outcome = setDockingRemark(run.client(), codeGbk, remarkGbk);
            run.post([messages, pageMessages, window, page, onRemarked, outcome, codeGbk, remarkGbk,
                      hold = run.hold()] {
                if (!outcome.succeeded()) {
                    messages.show(*outcome.message, hold);
                    return;
                }
                if (page && onRemarked) {
                    onRemarked(codeGbk, remarkGbk);
                }
                pageMessages.say(QStringLiteral("修改成功"));
                if (window) {
                    window->close();
                }
            });
        },
        {.controls = {ui_->按钮1}, .lastsWith = parentWidget()});
}

} // namespace orvane
