#pragma once
// The model behind a report-style list: the rows are core structs (GBK texts), a function gives a
// row's text for a column, and the column table gives the captions and, optionally, the column
// that carries each row's check box. The rows live here, never in the widget; pages read them
// back by index or find them again by a key of their own. GUI thread only: a worker posts its
// rows to the GUI thread and hands them over there.
#include <QAbstractTableModel>

#include "gui/ListColumns.h"

#include <algorithm>
#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAbstractItemView;
class QTableView;

namespace orvane {

// What every row model shares: captions, texts, flags and the check boxes.
class RowTableModelBase : public QAbstractTableModel {
public:
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Only the check box can be set, by the user's click or by a page.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Shows this model in the view, laid out by the model's column table (applyListColumns).
    void showIn(QTableView& view);
    // The index of the row selected in a view that shows this model; -1 when none is.
    int selectedIndex(const QAbstractItemView& view) const;

    // Without a CheckBox column every row counts as unchecked and nothing can be checked.
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    void checkAll();
    // Every checked row becomes unchecked, every other row checked.
    void invertChecks();

protected:
    RowTableModelBase(ListColumns columns, QObject* parent);

    // The GBK text of a cell; row and column are in range.
    virtual std::string cellText(int row, int column) const = 0;

    // The derived model keeps the check boxes in step with its rows, inside its begin/end calls.
    void insertCheck(int row);
    void eraseCheck(int row);
    void resetChecks(int rowCount); // all unchecked
    void rowChanged(int row);

private:
    bool holds(const QModelIndex& index) const;
    void checksChanged(int first, int last);

    std::vector<ListColumn> columns_;
    int checkColumn_ = -1;
    std::vector<bool> checks_;
};

template <typename Row> class RowTableModel final : public RowTableModelBase {
public:
    // The GBK text of one column of a row.
    using CellText = std::function<std::string(const Row& row, int column)>;

    RowTableModel(ListColumns columns, CellText cellText, QObject* parent = nullptr)
        : RowTableModelBase(columns, parent), cellText_(std::move(cellText))
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : size(); }

    const std::vector<Row>& rows() const { return rows_; }
    // The row at index, or nullptr when there is none.
    const Row* rowAt(int index) const { return inRange(index) ? &rows_[pos(index)] : nullptr; }
    // The row selected in a view that shows this model, or nullptr.
    const Row* selectedRow(const QAbstractItemView& view) const { return rowAt(selectedIndex(view)); }
    // The index of the first row that matches, e.g. by its id.
    template <typename Match> std::optional<int> indexWhere(const Match& matches) const
    {
        for (int index = 0; index < size(); ++index) {
            if (matches(rows_[pos(index)])) {
                return index;
            }
        }
        return std::nullopt;
    }
    // The checked rows, in list order.
    std::vector<Row> checkedRows() const
    {
        std::vector<Row> checked;
        for (int index = 0; index < size(); ++index) {
            if (isChecked(index)) {
                checked.push_back(rows_[pos(index)]);
            }
        }
        return checked;
    }

    // A new content: every check box starts unchecked, and the selection goes.
    void replaceRows(std::vector<Row> rows)
    {
        beginResetModel();
        rows_ = std::move(rows);
        resetChecks(size());
        endResetModel();
    }
    void append(Row row) { insertAt(size(), std::move(row)); }
    // Inserts in front of index (clamped to the list), unchecked.
    void insertAt(int index, Row row)
    {
        index = std::clamp(index, 0, size());
        beginInsertRows({}, index, index);
        rows_.insert(rows_.begin() + index, std::move(row));
        insertCheck(index);
        endInsertRows();
    }
    void removeAt(int index)
    {
        if (!inRange(index)) {
            return;
        }
        beginRemoveRows({}, index, index);
        rows_.erase(rows_.begin() + index);
        eraseCheck(index);
        endRemoveRows();
    }
    // Replaces the row at index, keeping its check box; an equal row changes nothing.
    void setRowAt(int index, Row row)
    {
        if (!inRange(index)) {
            return;
        }
        Row& current = rows_[pos(index)];
        if constexpr (std::equality_comparable<Row>) {
            if (current == row) {
                return;
            }
        }
        current = std::move(row);
        rowChanged(index);
    }
    // Runs change on every row that matches, e.g. by its id; returns how many it changed.
    template <typename Match, typename Change> int updateWhere(const Match& matches, const Change& change)
    {
        int changed = 0;
        for (int index = 0; index < size(); ++index) {
            if (matches(rows_[pos(index)])) {
                change(rows_[pos(index)]);
                rowChanged(index);
                ++changed;
            }
        }
        return changed;
    }

protected:
    std::string cellText(int row, int column) const override { return cellText_(rows_[pos(row)], column); }

private:
    int size() const { return static_cast<int>(rows_.size()); }
    bool inRange(int index) const { return index >= 0 && index < size(); }
    static std::size_t pos(int index) { return static_cast<std::size_t>(index); }

    CellText cellText_;
    std::vector<Row> rows_;
};

} // namespace orvane
