#include "gui/ListColumns.h"

#include <QHeaderView>
#include <QTableView>

namespace orvane {

void applyListColumns(QTableView& view, ListColumns columns)
{
    for (std::size_t column = 0; column < columns.size(); ++column) {
        const int section = static_cast<int>(column);
        view.setColumnWidth(section, columns[column].width);
        view.setColumnHidden(section, columns[column].width == 0);
    }
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.verticalHeader()->hide();
    view.horizontalHeader()->setStretchLastSection(true);
    view.setWordWrap(false);
    view.setTabKeyNavigation(false);
}

} // namespace orvane
