#include "gui/RowTableModel.h"

#include <QItemSelectionModel>
#include <QTableView>

#include "gui/GbkText.h"

namespace orvane {

RowTableModelBase::RowTableModelBase(ListColumns columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(columns.begin(), columns.end())
{
    for (std::size_t column = 0; column < columns_.size(); ++column) {
        if (columns_[column].kind == ListColumn::CheckBox) {
            checkColumn_ = static_cast<int>(column);
            break;
        }
    }
}

int RowTableModelBase::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant RowTableModelBase::data(const QModelIndex& index, int role) const
{
    if (!holds(index)) {
        return {};
    }
    // The tooltip is the whole text, so that a text cut off by its column can still be read.
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole) {
        const std::string text = cellText(index.row(), index.column());
        if (role == Qt::ToolTipRole && text.empty()) {
            return {};
        }
        return fromGbk(text);
    }
    if (role == Qt::TextAlignmentRole &&
        columns_[static_cast<std::size_t>(index.column())].alignment == ListColumn::Centred) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    }
    if (role == Qt::CheckStateRole && index.column() == checkColumn_) {
        return static_cast<int>(isChecked(index.row()) ? Qt::Checked : Qt::Unchecked);
    }
    return {};
}

QVariant RowTableModelBase::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount()) {
        return QString::fromUtf8(columns_[static_cast<std::size_t>(section)].caption);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RowTableModelBase::flags(const QModelIndex& index) const
{
    if (!holds(index)) {
        return Qt::NoItemFlags;
    }
    const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return index.column() == checkColumn_ ? flags | Qt::ItemIsUserCheckable : flags;
}

bool RowTableModelBase::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != checkColumn_ || !holds(index)) {
        return false;
    }
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

bool RowTableModelBase::holds(const QModelIndex& index) const
{
    return index.isValid() && index.model() == this && index.row() < rowCount() &&
           index.column() < columnCount();
}

void RowTableModelBase::showIn(QTableView& view)
{
    view.setModel(this);
    applyListColumns(view, columns_);
}

int RowTableModelBase::selectedIndex(const QAbstractItemView& view) const
{
    if (view.model() != this || view.selectionModel() == nullptr) {
        return -1;
    }
    const QModelIndexList selected = view.selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.front().row();
}

bool RowTableModelBase::isChecked(int row) const
{
    return checkColumn_ >= 0 && row >= 0 && row < static_cast<int>(checks_.size()) &&
           checks_[static_cast<std::size_t>(row)];
}

void RowTableModelBase::setChecked(int row, bool checked)
{
    if (checkColumn_ < 0 || row < 0 || row >= static_cast<int>(checks_.size())) {
        return;
    }
    checks_[static_cast<std::size_t>(row)] = checked;
    checksChanged(row, row);
}

void RowTableModelBase::checkAll()
{
    checks_.assign(checks_.size(), true);
    checksChanged(0, static_cast<int>(checks_.size()) - 1);
}

void RowTableModelBase::invertChecks()
{
    checks_.flip();
    checksChanged(0, static_cast<int>(checks_.size()) - 1);
}

void RowTableModelBase::insertCheck(int row)
{
    checks_.insert(checks_.begin() + row, false);
}

void RowTableModelBase::eraseCheck(int row)
{
    checks_.erase(checks_.begin() + row);
}

void RowTableModelBase::resetChecks(int rowCount)
{
    checks_.assign(static_cast<std::size_t>(rowCount), false);
}

void RowTableModelBase::rowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, columnCount() - 1),
                     {Qt::DisplayRole, Qt::EditRole, Qt::ToolTipRole});
}

void RowTableModelBase::checksChanged(int first, int last)
{
    if (checkColumn_ >= 0 && first <= last) {
        emit dataChanged(index(first, checkColumn_), index(last, checkColumn_), {Qt::CheckStateRole});
    }
}

} // namespace orvane
