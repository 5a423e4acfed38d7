#include "receive/ui/ReceiveOperations.h"

#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/PageHost.h"
#include "platform/gui/Clipboard.h"
#include "receive/NumberOperations.h"
#include "receive/ui/CellEditor.h"
#include "receive/ui/ReceiveTable.h"

#include <array>

namespace orvane {

ReceiveOperations::ReceiveOperations(AppContext& context, PageHost& host, std::shared_ptr<ReceiveList> list,
                                     ReceiveTable& table, QPushButton& blacklistAllButton,
                                     QPushButton& releaseAllButton, PageMessages messages)
    : context_(context), host_(host), list_(std::move(list)), table_(table),
      blacklistAllButton_(blacklistAllButton), releaseAllButton_(releaseAllButton), messages_(std::move(messages)),
      menu_(new QMenu(&table.widget())), editor_(new CellEditor(table.widget()))
{
    QTableView& view = table_.widget();
    menu_->setObjectName(QStringLiteral("收码操作"));
    menu_->setTitle(QStringLiteral("收码操作"));
    const std::vector<std::string>& entries = receiveMenuEntries();
    const std::array<void (ReceiveOperations::*)(), 6> commands = {
        &ReceiveOperations::copySelectedPhone, &ReceiveOperations::copyAllPhones,
        &ReceiveOperations::copyCode,          &ReceiveOperations::copyPhoneAndCode,
        &ReceiveOperations::blacklistSelected, &ReceiveOperations::releaseSelected,
    };
    std::array<QAction*, 6> actions{};
    for (std::size_t index = 0; index < commands.size() && index < entries.size(); ++index) {
        actions[index] = menu_->addAction(fromGbk(entries[index]), this, commands[index]);
    }
    blacklistEntry_ = actions[4];
    releaseEntry_ = actions[5];

    view.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&view, &QWidget::customContextMenuRequested, this, &ReceiveOperations::showMenu);
    connect(&view, &QAbstractItemView::clicked, this, &ReceiveOperations::clicked);
    connect(&view, &QAbstractItemView::doubleClicked, editor_, &CellEditor::open);
    connect(editor_, &CellEditor::edited, this, &ReceiveOperations::cellEdited);
    connect(&blacklistAllButton_, &QPushButton::clicked, this, &ReceiveOperations::blacklistAll);
    connect(&releaseAllButton_, &QPushButton::clicked, this, &ReceiveOperations::releaseAll);
}

ReceiveOperations::~ReceiveOperations() = default;

void ReceiveOperations::showMenu(const QPoint& position)
{
    QTableView& view = table_.widget();
    // The position is the viewport's, as for every scroll area.
    if (view.indexAt(position).isValid()) {
        menu_->popup(view.viewport()->mapToGlobal(position));
    }
}

void ReceiveOperations::clicked(const QModelIndex&)
{
    // With "号码列表点击复制" checked, a left click copies the selected number, without a word.
    if (!context_.settings().options().clickCopy.value_or(false)) {
        return;
    }
    if (const std::optional<std::string> phone = clickCopyText(table_.selectedRow())) {
        context_.clipboard().setText(fromGbk(*phone));
    }
}

void ReceiveOperations::cellEdited(const QModelIndex& cell, const QString& text)
{
    // The list holds the truth: a later copy or release uses the edited text.
    if (const std::optional<RowId> id = table_.idAt(cell.row())) {
        list_->setCell(*id, static_cast<ReceiveColumn>(cell.column()), toGbk(text));
    }
}

void ReceiveOperations::carryOut(const CopyOutcome& outcome)
{
    if (outcome.clipboard) {
        context_.clipboard().setText(fromGbk(*outcome.clipboard));
    }
    if (outcome.statusBar) {
        host_.setStatusText(PageHost::StatusPart::Notice, fromGbk(*outcome.statusBar));
    }
    if (outcome.refusal) {
        messages_.show(*outcome.refusal);
    }
}

void ReceiveOperations::copySelectedPhone()
{
    carryOut(orvane::copySelectedPhone(table_.selectedRow()));
}

void ReceiveOperations::copyAllPhones()
{
    carryOut(orvane::copyAllPhones(list_->rows()));
}

void ReceiveOperations::copyCode()
{
    carryOut(orvane::copyCode(table_.selectedRow()));
}

void ReceiveOperations::copyPhoneAndCode()
{
    carryOut(orvane::copyPhoneAndCode(table_.selectedRow()));
}

void ReceiveOperations::blacklistSelected()
{
    actOn(blacklistOne_, blacklistEntry_, table_.selectedRow(), true,
          [this](const FormCheck& refusal) { showRefusal(refusal); });
}

void ReceiveOperations::releaseSelected()
{
    actOn(releaseOne_, releaseEntry_, table_.selectedRow(), false,
          [this](const FormCheck& refusal) { showRefusal(refusal); });
}

bool ReceiveOperations::releaseRow(const std::optional<ReceiveRow>& row, RowCommandEnded ended)
{
    return actOn(releaseOne_, releaseEntry_, row, false, std::move(ended));
}

bool ReceiveOperations::blacklistRow(const std::optional<ReceiveRow>& row, RowCommandEnded ended)
{
    return actOn(blacklistOne_, blacklistEntry_, row, true, std::move(ended));
}

void ReceiveOperations::showRefusal(const FormCheck& refusal) const
{
    if (refusal) {
        messages_.show(*refusal);
    }
}

bool ReceiveOperations::actOn(BackgroundTask& task, QAction* entry, const std::optional<ReceiveRow>& row,
                              bool blacklist, RowCommandEnded ended)
{
    if (const FormCheck refusal = blacklist ? checkBlacklistOne(row) : checkReleaseOne(row)) {
        ended(refusal);
        return true;
    }
    if (task.isRunning()) {
        return false;
    }
    emit rowLeaving(row->id, blacklist);
    task.start(
        [this, list = list_, row = *row, blacklist, ended = std::move(ended)](TaskRun& run) {
            const PlatformClient& client = run.client();
            // The row acted on is the one the operation started on, whatever is selected by then.
            const ReleaseResult result =
                blacklist ? blacklistOne(client, *list, row) : releaseOne(client, *list, row);
            run.post([this, ended, note = numberActionNote(blacklist, result, row.phone)] {
                if (!note.empty()) {
                    host_.setStatusText(PageHost::StatusPart::Notice, fromGbk(note));
                }
                ended(std::nullopt);
            });
        },
        {{}, nullptr, {entry}});
    return true;
}

void ReceiveOperations::blacklistAll()
{
    if (blacklistAll_.isRunning()) {
        return;
    }
    messages_.confirm(fromGbk(blacklistAllQuestion()), [this](bool accepted) {
        if (accepted) {
            blacklistAll_.start(
                [list = list_](TaskRun& run) {
                    const PlatformClient& client = run.client();
                    orvane::blacklistAll(client, *list);
                },
                {{&blacklistAllButton_}});
        }
    });
}

void ReceiveOperations::releaseAll()
{
    if (releaseAll_.isRunning()) {
        return;
    }
    messages_.confirm(fromGbk(releaseAllQuestion(context_.login().account)), [this](bool accepted) {
        if (accepted) {
            startReleaseAll([this](const Outcome& outcome, const TaskHold& hold) {
                messages_.show(*outcome.message, hold);
            });
        }
    });
}

bool ReceiveOperations::startReleaseAll(std::function<void(const Outcome&, const TaskHold&)> ended)
{
    return releaseAll_.start(
        [list = list_, ended = std::move(ended)](TaskRun& run) {
            const PlatformClient& client = run.client();
            const Outcome outcome = orvane::releaseAll(client, *list);
            run.post([outcome, ended, hold = run.hold()] { ended(outcome, hold); });
        },
        {{&releaseAllButton_}});
}

} // namespace orvane
