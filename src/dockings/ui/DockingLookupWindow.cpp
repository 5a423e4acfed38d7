#include "dockings/ui/DockingLookupWindow.h"

#include "dockings/DockingRequests.h"
#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/PageMessages.h"
#include "gui/SendableText.h"
#include "gui/WindowKeys.h"

#include "ui_DockingLookupWindow.h"

namespace orvane {

DockingLookupWindow::DockingLookupWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), ui_(std::make_unique<Ui::DockingLookupWindow>()),
      messages_(context.messages(), this)
{
    ui_->setupUi(this);
    closeOnEscape(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    ui_->标签_提示->setText(
        QStringLiteral("本功能是查询你获取到的手机号是对应哪个专属对接码，即是获取那个卡商的卡！\n\n"
                       "如果不是你对接卡商的卡，你将无法获取到！"));
    connect(ui_->按钮1, &QPushButton::clicked, this, &DockingLookupWindow::lookUp);
    connect(ui_->编辑框1, &QLineEdit::returnPressed, this, &DockingLookupWindow::lookUp);
}

DockingLookupWindow::~DockingLookupWindow() = default;

void DockingLookupWindow::lookUp()
{
    if (const FormCheck unsendable = unsendableBox({ui_->编辑框1})) {
        messages_.show(*unsendable);
        return;
    }
    const std::string phone = toGbk(ui_->编辑框1->text().trimmed());
    if (phone.empty()) {
        messages_.say(QStringLiteral("请输入你获取到的手机号"));
        return;
    }
    lookup_.start(
        [this, phone](TaskRun& run) {
            const PlatformClient& client = run.client();
            const OutcomeWith<std::string> found = findDockingOfNumber(client, phone);
            run.post([this, found] {
                if (!found.succeeded()) {
                    // The window stays with the number, so that it can be corrected.
                    messages_.show(*found.message);
                    return;
                }
                // The page shows the result: this window closes.
                emit dockingFound(fromGbk(*found.value));
                messages_.over(parentWidget()).show(*found.message);
                close();
            });
        },
        {{ui_->按钮1}});
}

} // namespace orvane
