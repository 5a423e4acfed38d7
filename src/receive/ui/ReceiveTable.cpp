#include "receive/ui/ReceiveTable.h"

#include <QMetaObject>
#include <QTableView>

#include "gui/RowTableModel.h"

#include <array>
#include <unordered_set>

namespace orvane {

namespace {

constexpr std::array<ListColumn, kReceiveColumnCount> kReceiveColumns{{
    {"#", 50},
    {"手机号", 100},
    {"归属地", 100},
    {"完整短信", 300},
    {"验证码", 80},
    {"状态", 160},
    {"SID", 0},
}};

} // namespace

ReceiveTable::ReceiveTable(QTableView& view, ReceiveList& list)
    : view_(view), list_(list),
      rows_(new RowTableModel<ReceiveRow>(
          kReceiveColumns,
          [](const ReceiveRow& row, int column) { return row.cell(static_cast<ReceiveColumn>(column)); },
          &view))
{
    rows_->showIn(view_);
    list_.setObserver([this](const ReceiveListChange&) { listChanged(); });
    refresh();
}

ReceiveTable::~ReceiveTable()
{
    list_.setObserver({});
}

std::optional<RowId> ReceiveTable::idAt(int viewRow) const
{
    const ReceiveRow* row = rows_->rowAt(viewRow);
    return row != nullptr ? std::optional<RowId>(row->id) : std::nullopt;
}

std::optional<ReceiveRow> ReceiveTable::rowAt(int viewRow) const
{
    const std::optional<RowId> id = idAt(viewRow);
    return id ? list_.row(*id) : std::nullopt;
}

std::optional<ReceiveRow> ReceiveTable::selectedRow() const
{
    return rowAt(rows_->selectedIndex(view_));
}

void ReceiveTable::listChanged()
{
    // One refresh catches up with every change made before it runs.
    if (!refreshQueued_.exchange(true)) {
        QMetaObject::invokeMethod(this, &ReceiveTable::refresh, Qt::QueuedConnection);
    }
}

void ReceiveTable::refresh()
{
    refreshQueued_ = false;
    const std::vector<ReceiveRow> rows = list_.rows();
    std::unordered_set<RowId> present;
    for (const ReceiveRow& row : rows) {
        present.insert(row.id);
    }
    for (int viewRow = rows_->rowCount() - 1; viewRow >= 0; --viewRow) {
        if (!present.contains(idAt(viewRow).value_or(0))) {
            rows_->removeAt(viewRow);
        }
    }
    // The list only appends and removes, so the rows left are in list order and every row the
    // view lacks goes in where the list has it.
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const int viewRow = static_cast<int>(index);
        if (idAt(viewRow) != rows[index].id) {
            rows_->insertAt(viewRow, rows[index]);
        } else {
            rows_->setRowAt(viewRow, rows[index]);
        }
    }
    emit shown();
}

} // namespace orvane
