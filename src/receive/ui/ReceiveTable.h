#pragma once
// The receive list 超级列表框1: a QTableWidget that shows the core's ReceiveList. Workers change
// the list; the table follows on the GUI thread and matches its rows to the list's by row id, so a
// row that has left the list never comes back on screen.
#include <QObject>

#include <atomic>
#include <optional>

#include "receive/ReceiveList.h"

class QTableWidget;

namespace orvane {

class ReceiveTable final : public QObject {
    Q_OBJECT
public:
    // Sets the table's columns and follows the list from now on.
    ReceiveTable(QTableWidget& table, ReceiveList& list);
    ~ReceiveTable() override;

    QTableWidget& widget() const { return table_; }
    // The id of the list row a table row shows.
    std::optional<RowId> idAt(int tableRow) const;
    // The row as the list holds it now; nullopt when there is no such row any more.
    std::optional<ReceiveRow> rowAt(int tableRow) const;
    // The selected row, as the list holds it now.
    std::optional<ReceiveRow> selectedRow() const;

    // Shows the list as it is now. GUI thread; changes of the list call it by themselves.
    void refresh();

private:
    void listChanged(); // on the thread that changed the list
    void insertRow(int tableRow, RowId id);
    void showRow(int tableRow, const ReceiveRow& row);

    QTableWidget& table_;
    ReceiveList& list_;
    std::atomic<bool> refreshQueued_ = false;
};

} // namespace orvane
