#include "receive/ui/ReceiveTable.h"

#include <QHeaderView>
#include <QMetaObject>
#include <QTableWidget>

#include <unordered_set>

#include "gui/GbkText.h"
#include "receive/ReceiveColumns.h"

namespace orvane {

namespace {

constexpr int kIdRole = Qt::UserRole;

} // namespace

ReceiveTable::ReceiveTable(QTableWidget& table, ReceiveList& list) : table_(table), list_(list)
{
    const std::vector<ColumnSpec>& columns = receiveColumns();
    table_.setColumnCount(static_cast<int>(columns.size()));
    QStringList headers;
    for (const ColumnSpec& column : columns) {
        headers << fromGbk(column.header);
    }
    table_.setHorizontalHeaderLabels(headers);
    for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
        const int width = columns[static_cast<std::size_t>(column)].width;
        table_.setColumnWidth(column, width);
        table_.setColumnHidden(column, width == 0);
    }
    table_.setSelectionBehavior(QAbstractItemView::SelectRows);
    table_.setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are edited through the page's own editor only.
    table_.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_.verticalHeader()->hide();

    list_.setObserver([this](const ReceiveListChange&) { listChanged(); });
    refresh();
}

ReceiveTable::~ReceiveTable()
{
    list_.setObserver({});
}

std::optional<RowId> ReceiveTable::idAt(int tableRow) const
{
    const QTableWidgetItem* item = table_.item(tableRow, 0);
    if (item == nullptr) {
        return std::nullopt;
    }
    return static_cast<RowId>(item->data(kIdRole).toULongLong());
}

std::optional<ReceiveRow> ReceiveTable::rowAt(int tableRow) const
{
    const std::optional<RowId> id = idAt(tableRow);
    return id ? list_.row(*id) : std::nullopt;
}

std::optional<ReceiveRow> ReceiveTable::selectedRow() const
{
    const QModelIndexList selected = table_.selectionModel()->selectedRows();
    return selected.isEmpty() ? std::nullopt : rowAt(selected.front().row());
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
    for (int tableRow = table_.rowCount() - 1; tableRow >= 0; --tableRow) {
        if (!present.contains(idAt(tableRow).value_or(0))) {
            table_.removeRow(tableRow);
        }
    }
    // The list only appends and removes, so the rows left are in list order and every row the
    // table lacks goes in where the list has it.
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const int tableRow = static_cast<int>(index);
        if (idAt(tableRow) != rows[index].id) {
            insertRow(tableRow, rows[index].id);
        }
        showRow(tableRow, rows[index]);
    }
}

void ReceiveTable::insertRow(int tableRow, RowId id)
{
    table_.insertRow(tableRow);
    for (int column = 0; column < kReceiveColumnCount; ++column) {
        auto* item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        table_.setItem(tableRow, column, item);
    }
    table_.item(tableRow, 0)->setData(kIdRole, QVariant::fromValue<qulonglong>(id));
}

void ReceiveTable::showRow(int tableRow, const ReceiveRow& row)
{
    for (int column = 0; column < kReceiveColumnCount; ++column) {
        QTableWidgetItem* item = table_.item(tableRow, column);
        const QString text = fromGbk(row.cell(static_cast<ReceiveColumn>(column)));
        if (item->text() != text) {
            item->setText(text);
        }
    }
}

} // namespace orvane
