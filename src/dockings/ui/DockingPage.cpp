#include "dockings/ui/DockingPage.h"

#include <QMenu>

#include "dockings/ui/DockingLookupWindow.h"
#include "dockings/ui/DockingRemarkWindow.h"
#include "dockings/ui/JoinDockingWindow.h"
#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/PageHost.h"
#include "gui/PageMessages.h"
#include "gui/RowTableModel.h"
#include "platform/gui/Clipboard.h"
#include "protocol/StartupRequests.h"
#include "store/LocalStore.h"

#include "ui_DockingPage.h"

#include <array>

namespace orvane {

namespace {

constexpr std::size_t kDockingColumnCount = 8;

constexpr std::array<ListColumn, kDockingColumnCount> kDockingColumns{{
    {"对接码", 100},
    {"对接项目", 150},
    {"项目价", 60},
    {"卡商价", 60},
    {"卡商供卡状态", 150},
    {"状态", 60},
    {"对接状态", 80},
    {"备注", 140},
}};

constexpr std::array<std::string DockingRow::*, kDockingColumnCount> kDockingFields{
    &DockingRow::code,   &DockingRow::project, &DockingRow::projectPrice, &DockingRow::dealerPrice,
    &DockingRow::supply, &DockingRow::state,   &DockingRow::kind,         &DockingRow::remark,
};

const QString kWarningTitle = QStringLiteral("警告");

} // namespace

DockingPage::DockingPage(AppContext& context, PageHost& host, QWidget* parent)
    : MainPage(context, host, parent), ui_(std::make_unique<Ui::DockingPage>()),
      messages_(context.messages(), this)
{
    ui_->setupUi(this);
    QTableView* list = ui_->超级列表框3;
    dockings_ = new DockingModel(
        kDockingColumns,
        [](const DockingRow& row, int column) {
            return row.*kDockingFields[static_cast<std::size_t>(column)];
        },
        list);
    dockings_->showIn(*list);
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DockingPage::updateButtons);
    connect(dockings_, &QAbstractItemModel::modelReset, this, &DockingPage::updateButtons);

    menu_ = new QMenu(QStringLiteral("专属对接"), list);
    menu_->setObjectName(QStringLiteral("专属对接"));
    menu_->addAction(QStringLiteral("复制对接码"), this, &DockingPage::copyCode);
    pauseEntry_ = menu_->addAction(QStringLiteral("暂停对接"), this, &DockingPage::changeState);
    resumeEntry_ = menu_->addAction(QStringLiteral("恢复对接"), this, &DockingPage::changeState);
    menu_->addAction(QStringLiteral("删除对接"), this, &DockingPage::askDelete);
    menu_->addAction(QStringLiteral("加入对接"), this, &DockingPage::openJoinWindow);
    menu_->addAction(QStringLiteral("对接统计")); // no action
    menu_->addAction(QStringLiteral("刷新更新"), this, &DockingPage::reload);
    menu_->addAction(QStringLiteral("修改备注"), this, &DockingPage::openRemarkWindow);
    menu_->addAction(QStringLiteral("释放该专属对接所有号码"), this, &DockingPage::askRelease);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &DockingPage::showMenu);

    connect(ui_->按钮14, &QPushButton::clicked, this, &DockingPage::openJoinWindow);
    connect(ui_->按钮13, &QPushButton::clicked, this, &DockingPage::changeState);
    connect(ui_->按钮12, &QPushButton::clicked, this, &DockingPage::askDelete);
    connect(ui_->按钮15, &QPushButton::clicked, this, &DockingPage::reload);
    connect(ui_->按钮16, &QPushButton::clicked, this, &DockingPage::openLookupWindow);
    // clicked, not toggled: only the user's click sends the flag.
    connect(ui_->选择框_缺卡暂停, &QCheckBox::toggled, this, &DockingPage::takeCardToggled);
}

DockingPage::~DockingPage() = default;

void DockingPage::summaryArrived(const AccountSummary& summary)
{
    if (summary.takeCard && !takeCard_.isRunning()) {
        showTakeCard(true);
    }
}

void DockingPage::showTakeCard(bool checked)
{
    const QSignalBlocker quiet(ui_->选择框_缺卡暂停);
    ui_->选择框_缺卡暂停->setChecked(checked);
}

bool DockingPage::startEntryCommand()
{
    reload();
    return true;
}

const DockingRow* DockingPage::selected() const
{
    return dockings_->selectedRow(*ui_->超级列表框3);
}

void DockingPage::updateButtons()
{
    const DockingRow* row = selected();
    const bool usable = row != nullptr && !row->code.empty();
    ui_->按钮12->setEnabled(usable && !delete_.isRunning());
    ui_->按钮13->setEnabled(usable && !stateChange_.isRunning());
    if (usable) {
        ui_->按钮13->setText(nextDockingState(row->state) == DockingState::Running
                                 ? QStringLiteral("恢复对接")
                                 : QStringLiteral("暂停对接"));
    }
}

void DockingPage::reload()
{
    reload_.start(
        [this](TaskRun& run) {
            const PlatformClient& client = run.client();
            OutcomeWith<std::vector<DockingRow>> listed = listDockings(client);
            run.post([this, listed = std::move(listed), hold = run.hold()] {
                if (!listed.succeeded()) {
                    // The rows shown stay.
                    messages_.show(*listed.message, hold);
                    return;
                }
                dockings_->replaceRows(*listed.value);
            });
        },
        {{ui_->按钮15}, &host_});
}

void DockingPage::openJoinWindow()
{
    if (joinWindow_.raiseOpen()) {
        return;
    }
    auto* window = new JoinDockingWindow(context_, this, [this] { reload(); });
    joinWindow_.track(window);
    window->show();
}

void DockingPage::changeState()
{
    const DockingRow* row = selected();
    if (stateChange_.isRunning()) {
        return;
    }
    if (row == nullptr || row->code.empty()) {
        messages_.say(QStringLiteral("请选择要更改状态的专属对接"));
        return;
    }
    stateChange_.start(
        [this, code = row->code, state = nextDockingState(row->state)](TaskRun& run) {
            const PlatformClient& client = run.client();
            const Outcome outcome = setDockingState(client, code, state);
            run.post([this, outcome, code, state, hold = run.hold()] {
                if (!outcome.succeeded()) {
                    messages_.show(*outcome.message, hold);
                    return;
                }
                // Found again by its code: the list may have been reloaded meanwhile.
                dockings_->updateWhere([&](const DockingRow& r) { return r.code == code; },
                                       [&](DockingRow& r) { r.state = dockingStateText(state); });
            });
            run.then([this] { updateButtons(); });
        },
        {{ui_->按钮13}});
}

void DockingPage::askDelete()
{
    const DockingRow* row = selected();
    if (row == nullptr || row->code.empty()) {
        messages_.say(QStringLiteral("请选择要删除的专属对接"));
        return;
    }
    messages_.titled(kWarningTitle)
        .confirm(QStringLiteral("你确认要删除？"), [this, code = row->code](bool accepted) {
            if (accepted) {
                startDelete(code);
            }
        });
}

void DockingPage::startDelete(const std::string& code)
{
    delete_.start(
        [this, code](TaskRun& run) {
            const Outcome outcome = deleteDocking(run.client(), code);
            run.post([this, outcome, code, hold = run.hold()] { deleteAnswered(code, outcome, hold); });
            run.then([this] { updateButtons(); });
        },
        {{ui_->按钮12}});
}

void DockingPage::deleteAnswered(const std::string& code, const Outcome& outcome, const TaskHold& hold)
{
    if (!outcome.succeeded()) {
        messages_.show(*outcome.message, hold);
        return;
    }
    // Found again by its code: the list may have been reloaded meanwhile.
    if (const auto index = dockings_->indexWhere([&](const DockingRow& r) { return r.code == code; })) {
        dockings_->removeAt(*index);
    }
}

void DockingPage::openLookupWindow()
{
    auto* window = new DockingLookupWindow(context_, this);
    connect(window, &DockingLookupWindow::dockingFound, this,
            [this](const QString& code) { selectCode(toGbk(code)); });
    window->show();
}

void DockingPage::selectCode(const std::string& code)
{
    const auto index = dockings_->indexWhere([&](const DockingRow& r) { return r.code == code; });
    if (index) {
        ui_->超级列表框3->selectRow(*index);
    }
}

void DockingPage::openRemarkWindow()
{
    const DockingRow* row = selected();
    if (row == nullptr || row->code.empty()) {
        messages_.say(QStringLiteral("请选择要备注的专属对接"));
        return;
    }
    auto* window = new DockingRemarkWindow(
        context_, *row, dockings_->selectedIndex(*ui_->超级列表框3), this,
        [this](const std::string& code, const std::string& remark) { setRemark(code, remark); });
    window->show();
}

void DockingPage::setRemark(const std::string& code, const std::string& remark)
{
    // By code: a reload since the window opened may have moved or removed the row.
    dockings_->updateWhere([&](const DockingRow& r) { return r.code == code; },
                           [&](DockingRow& r) { r.remark = remark; });
}

void DockingPage::copyCode()
{
    const DockingRow* row = selected();
    if (row == nullptr || row->code.empty()) {
        return;
    }
    context_.clipboard().setText(fromGbk(row->code));
    messages_.say(QStringLiteral("复制成功，快捷键CTLR+V即可粘贴出来！"));
}

void DockingPage::askRelease()
{
    const DockingRow* row = selected();
    if (row == nullptr || row->code.empty()) {
        return;
    }
    messages_.titled(kWarningTitle)
        .confirm(
            QStringLiteral("你确认释放该对接下面全部号码？释放后操作过的号码，又可以获取到操作相同项目！"),
            [this, code = row->code](bool accepted) {
                if (accepted) {
                    startRelease(code);
                }
            });
}

void DockingPage::startRelease(const std::string& code)
{
    release_.start([this, code](TaskRun& run) {
        const Outcome outcome = releaseDockingNumbers(run.client(), code);
        run.post([this, outcome, hold = run.hold()] { messages_.show(*outcome.message, hold); });
    });
}

void DockingPage::takeCardToggled(bool checked)
{
    // Stored only once the platform took it; a refusal puts the box back and says so.
    const bool started = takeCard_.start(
        [this, checked](TaskRun& run) {
            const PlatformClient& client = run.client();
            const Outcome outcome = sendTakeCardFlag(client, checked);
            run.post([this, checked, outcome, hold = run.hold()]() mutable {
                if (outcome.succeeded()) {
                    context_.settings().saveTakeCard(checked);
                    return;
                }
                showTakeCard(!checked);
                messages_.show(*outcome.message, std::move(hold));
            });
        },
        {{ui_->选择框_缺卡暂停}});
    if (!started) {
        // The box is disabled while its request runs; a toggle that still got through is undone.
        showTakeCard(!checked);
    }
}

void DockingPage::showMenu(const QPoint& position)
{
    QTableView* list = ui_->超级列表框3;
    const DockingRow* row = selected();
    if (!list->indexAt(position).isValid() || row == nullptr || row->code.empty()) {
        return;
    }
    const bool running = nextDockingState(row->state) == DockingState::Paused;
    pauseEntry_->setVisible(running);
    resumeEntry_->setVisible(!running);
    menu_->popup(list->viewport()->mapToGlobal(position));
}

} // namespace orvane
