#pragma once
// What the window tests read from a report-style list, through the view's model as a user sees it:
// cells, check boxes, and each column's caption and width.
#include <QHeaderView>
#include <QStringList>
#include <QTableView>

namespace orvane::test {

inline int rowCount(const QTableView* view)
{
    return view->model()->rowCount();
}

inline QString cellText(const QTableView* view, int row, int column)
{
    return view->model()->index(row, column).data().toString();
}

inline bool isChecked(const QTableView* view, int row, int column)
{
    return view->model()->index(row, column).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

// "caption width" per column, as the header shows them; a hidden column has width 0. The last
// column, which takes the room the others leave, is given with its own width: the one it has
// where the list is just wide enough (the header keeps it while stretching).
inline QStringList columnLayout(const QTableView* view)
{
    QHeaderView* header = view->horizontalHeader();
    const bool stretched = header->stretchLastSection();
    header->setStretchLastSection(false);
    QStringList layout;
    for (int column = 0; column < view->model()->columnCount(); ++column) {
        const int width = view->isColumnHidden(column) ? 0 : view->columnWidth(column);
        layout << view->model()->headerData(column, Qt::Horizontal).toString() + ' ' + QString::number(width);
    }
    header->setStretchLastSection(stretched);
    return layout;
}

} // namespace orvane::test
