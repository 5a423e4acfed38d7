#include "dockings/ui/PublicDockingPage.h"

#include <QMenu>
#include <QMouseEvent>

#include "dockings/DockingRequests.h"
#include "dockings/ui/PublicDockingRequestWindow.h"
#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/PageHost.h"
#include "gui/PageMessages.h"
#include "gui/RowTableModel.h"
#include "gui/SendableText.h"

#include "ui_PublicDockingPage.h"

#include <array>

namespace orvane {

namespace {

constexpr std::size_t kPublicDockingColumnCount = 6;

constexpr std::array<ListColumn, kPublicDockingColumnCount> kPublicDockingColumns{{
    {"项目ID", 70},
    {"项目名称", 210},
    {"对接码", 100},
    {"单价", 70},
    {"卡商供卡状态", 170},
    {"创建时间", 180},
}};

constexpr std::array<std::string PublicDockingRow::*, kPublicDockingColumnCount> kPublicDockingFields{
    &PublicDockingRow::projectId, &PublicDockingRow::projectName, &PublicDockingRow::code,
    &PublicDockingRow::unitPrice, &PublicDockingRow::supply,      &PublicDockingRow::created,
};

} // namespace

PublicDockingPage::PublicDockingPage(AppContext& context, PageHost& host, QWidget* parent)
    : MainPage(context, host, parent), ui_(std::make_unique<Ui::PublicDockingPage>()),
      messages_(context.messages(), this)
{
    ui_->setupUi(this);
    ui_->公开对接_页数->hide();
    QTableView* list = ui_->超级列表框8;
    dockings_ = new PublicDockingModel(
        kPublicDockingColumns,
        [](const PublicDockingRow& row, int column) {
            return row.*kPublicDockingFields[static_cast<std::size_t>(column)];
        },
        list);
    dockings_->showIn(*list);

    menu_ = new QMenu(QStringLiteral("公开对接"), list);
    menu_->setObjectName(QStringLiteral("公开对接"));
    menu_->addAction(QStringLiteral("加入选中对接"), this, &PublicDockingPage::joinSelected);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &PublicDockingPage::showMenu);

    connect(ui_->公开对接_查询, &QPushButton::clicked, this, &PublicDockingPage::query);
    // Enter in the project id box runs the query, as the tab's default button would.
    connect(ui_->公开对接_项目ID, &QLineEdit::returnPressed, this, &PublicDockingPage::query);
    connect(ui_->按钮17, &QPushButton::clicked, this, &PublicDockingPage::joinSelected);
    connect(ui_->按钮2, &QPushButton::clicked, this, &PublicDockingPage::openRequestWindow);
    ui_->透明标签18->installEventFilter(this);
    ui_->透明标签26->installEventFilter(this);
}

PublicDockingPage::~PublicDockingPage() = default;

bool PublicDockingPage::eventFilter(QObject* watched, QEvent* event)
{
    // The paging labels act on a left click, like links; a disabled label does nothing.
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseButtonRelease && widget != nullptr && widget->isEnabled() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ui_->透明标签18) {
            previousPublicPage();
            return true;
        }
        if (watched == ui_->透明标签26) {
            nextPublicPage();
            return true;
        }
    }
    return MainPage::eventFilter(watched, event);
}

bool PublicDockingPage::startEntryCommand()
{
    startQuery(QueryStart::OnOpening);
    return true;
}

void PublicDockingPage::query()
{
    startQuery(QueryStart::ByButton);
}

void PublicDockingPage::startQuery(QueryStart start)
{
    const bool fromButton = start == QueryStart::ByButton;
    if (query_.isRunning()) {
        return;
    }
    if (const FormCheck unsendable = unsendableBox({ui_->公开对接_项目ID})) {
        messages_.show(*unsendable);
        return;
    }
    const std::string page = toGbk(ui_->公开对接_页数->text());
    if (fromButton) {
        ui_->透明标签28->setText(fromGbk(pageLabelText(page)));
    }
    QList<QWidget*> controls;
    if (fromButton) {
        controls << ui_->公开对接_查询;
    }
    query_.start(
        [this, projectId = toGbk(ui_->公开对接_项目ID->text()), page](TaskRun& run) {
            const PlatformClient& client = run.client();
            PublicPage answer = requestPublicList(client, projectId, page);
            run.post([this, answer = std::move(answer), page, hold = run.hold()] {
                if (!answer.succeeded()) {
                    // The list keeps what it showed.
                    messages_.show(*answer.message, hold);
                    return;
                }
                if (answer.empty) {
                    // The rows of the page before stay; the page box steps back to them.
                    ui_->公开对接_页数->setText(fromGbk(pageAfterEmptyAnswer(page)));
                    ui_->透明标签18->setEnabled(false);
                    return;
                }
                dockings_->replaceRows(answer.rows);
                ui_->透明标签18->setEnabled(previousPageEnabled(toGbk(ui_->公开对接_页数->text())));
            });
        },
        {controls, &host_});
}

void PublicDockingPage::previousPublicPage()
{
    const PublicPageStep step = orvane::previousPublicPage(toGbk(ui_->公开对接_页数->text()));
    if (step.refusal) {
        messages_.show(*step.refusal);
        return;
    }
    if (!query_.isRunning()) {
        ui_->公开对接_页数->setText(fromGbk(*step.page));
        query();
    }
}

void PublicDockingPage::nextPublicPage()
{
    // The page box changes only when the query can run, so it always names what is shown.
    if (!query_.isRunning()) {
        ui_->公开对接_页数->setText(fromGbk(*orvane::nextPublicPage(toGbk(ui_->公开对接_页数->text())).page));
        query();
    }
}

void PublicDockingPage::joinSelected()
{
    if (join_.isRunning()) {
        return;
    }
    const PublicDockingRow* row = dockings_->selectedRow(*ui_->超级列表框8);
    const std::string code = row == nullptr ? std::string() : row->code;
    join_.start(
        [this, code](TaskRun& run) {
            const PlatformClient& client = run.client();
            const Outcome outcome = joinDocking(client, code);
            run.post([this, outcome, hold = run.hold()] {
                if (!outcome.succeeded()) {
                    messages_.show(*outcome.message, hold);
                    return;
                }
                messages_.say(QStringLiteral("添加成功"), hold);
                emit dockingJoined();
            });
        },
        {{ui_->按钮17}});
}

void PublicDockingPage::openRequestWindow()
{
    auto* window = new PublicDockingRequestWindow(context_, markupRule_, this);
    window->show();
}

void PublicDockingPage::showMenu(const QPoint& position)
{
    QTableView* list = ui_->超级列表框8;
    if (!list->indexAt(position).isValid()) {
        return;
    }
    menu_->popup(list->viewport()->mapToGlobal(position));
}

} // namespace orvane
