#pragma once
// How a list page declares its columns: one table per list, in column order, read by the list's
// model (captions, which column carries the row's check box) and by its view (widths, hidden
// columns).
#include <span>

class QTableView;

namespace orvane {

struct ListColumn {
    enum Kind {
        Text,     // the cell's text
        CheckBox, // the row's check box, in front of the cell's text; at most one column per list
    };
    enum Alignment {
        Leading, // the cells' texts start at the column's left edge
        Centred, // the cells' texts stand in the middle of the column
    };
    const char* caption; // UTF-8, as the header shows it
    int width;           // pixels; 0 hides the column
    Kind kind = Text;
    Alignment alignment = Leading;
};

using ListColumns = std::span<const ListColumn>;

// The report-style list every page shows: each column as wide as the table says (width 0:
// hidden) and the last one taking what room is left, one line a row, whole rows selected one at
// a time, no editing in place, no row numbers; Tab leaves the list for the next control instead
// of walking its cells. The view's model must already have the table's columns.
void applyListColumns(QTableView& view, ListColumns columns);

} // namespace orvane
