#include "dockings/ui/PublicDockingRequestWindow.h"

#include <QPointer>

#include "dockings/DockingRequests.h"
#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/PageMessages.h"
#include "gui/SendableText.h"
#include "gui/WindowKeys.h"
#include "protocol/ProjectChoice.h"

#include "ui_PublicDockingRequestWindow.h"

namespace orvane {

PublicDockingRequestWindow::PublicDockingRequestWindow(AppContext& context,
                                                       std::optional<MarkupRule>& markupRule, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), markupRule_(markupRule),
      ui_(std::make_unique<Ui::PublicDockingRequestWindow>()), messages_(context.messages(), this)
{
    ui_->setupUi(this);
    closeOnEscape(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui_->项目->addItem(QStringLiteral("请输入搜索项目条件"));
    connect(ui_->搜索, &QPushButton::clicked, this, &PublicDockingRequestWindow::search);
    connect(ui_->项目关键词, &QLineEdit::returnPressed, this, &PublicDockingRequestWindow::search);
    connect(ui_->单价, &QLineEdit::textChanged, this, &PublicDockingRequestWindow::showUserPrice);
    connect(ui_->按钮1, &QPushButton::clicked, this, &PublicDockingRequestWindow::confirm);
    fetchMarkupRule();
}

PublicDockingRequestWindow::~PublicDockingRequestWindow() = default;

void PublicDockingRequestWindow::fetchMarkupRule()
{
    const PlatformConfig& config = context_.config();
    markup_.start(
        [this, rule = signatureRuleOf(config), key = config.publicSignatureKey](TaskRun& run) {
            const PlatformClient& client = run.client();
            const std::optional<MarkupRule> markup = requestMarkupRule(client, rule, key);
            run.post([this, markup] {
                // An answer without a rule keeps the one from before.
                if (markup) {
                    markupRule_ = markup;
                    showUserPrice();
                }
            });
        },
        {{ui_->按钮1}});
}

void PublicDockingRequestWindow::showUserPrice()
{
    const std::optional<Money> dealer = parseMoney(toGbk(ui_->单价->text()));
    if (!markupRule_) {
        return;
    }
    const std::optional<Money> user = dealer ? userPrice(*markupRule_, *dealer) : std::nullopt;
    if (!dealer) {
        ui_->单价1->setText(QStringLiteral("*"));
    } else if (user) {
        ui_->单价1->setText(fromGbk(user->text()));
    }
}

void PublicDockingRequestWindow::search()
{
    if (const FormCheck unsendable = unsendableBox({ui_->项目关键词})) {
        messages_.show(*unsendable);
        return;
    }
    const std::string keyword = toGbk(ui_->项目关键词->text());
    if (keyword.empty()) {
        messages_.say(QStringLiteral("请输入项目关键词！"));
        return;
    }
    const PlatformConfig& config = context_.config();
    search_.start(
        [this, rule = signatureRuleOf(config), key = config.publicSignatureKey, keyword](TaskRun& run) {
            const PlatformClient& client = run.client();
            ProjectSearch found = searchProjects(client, rule, key, keyword);
            run.post([this, found = std::move(found), hold = run.hold()] {
                if (!found.succeeded()) {
                    messages_.show(*found.message, hold);
                    return;
                }
                ui_->项目->clear();
                for (const std::string& item : *found.value) {
                    ui_->项目->addItem(fromGbk(item));
                }
                ui_->项目->setCurrentIndex(0);
            });
        },
        {{ui_->搜索}});
}

void PublicDockingRequestWindow::confirm()
{
    const std::string amountText = toGbk(ui_->单价->text());
    if (const FormCheck refusal = checkDockingRequest(markupRule_, amountText)) {
        messages_.show(*refusal);
        return;
    }
    // The amount goes as it was checked, without the blanks around it.
    const std::string amount = parseMoney(amountText)->text();
    const std::string projectId = projectIdOf(toGbk(ui_->项目->currentText()));
    // The request runs to its end when the window closes; the page then shows its answer.
    request_.start(
        [messages = messages_, pageMessages = messages_.over(parentWidget()),
         window = QPointer<PublicDockingRequestWindow>(this), amount, projectId](TaskRun& run) {
            const Outcome outcome = requestPublicDocking(run.client(), amount, projectId);
            run.post([messages, pageMessages, window, outcome, hold = run.hold()] {
                if (!outcome.answered() && window) {
                    if (outcome.message) {
                        messages.show(*outcome.message, hold);
                    }
                    return;
                }
                // The page shows the answer: this window closes.
                if (outcome.message) {
                    pageMessages.show(*outcome.message);
                }
                if (window) {
                    window->close();
                }
            });
        },
        {.controls = {ui_->按钮1}, .lastsWith = parentWidget()});
}

} // namespace orvane
