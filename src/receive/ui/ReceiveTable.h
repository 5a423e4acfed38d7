#pragma once
// The receive list 超级列表框1: a view of the core's ReceiveList. Workers change the list; the
// view's model follows on the GUI thread and matches its rows to the list's by row id, so a row
// that has left the list never comes back on screen.
#include <QObject>

#include "receive/ReceiveList.h"

#include <atomic>
#include <optional>

class QTableView;

namespace orvane {

template <typename Row> class RowTableModel;

class ReceiveTable final : public QObject {
    Q_OBJECT
public:
    // Sets the view's model and columns and follows the list from now on.
    ReceiveTable(QTableView& view, ReceiveList& list);
    ~ReceiveTable() override;

    QTableView& widget() const { return view_; }
    // The id of the list row a view row shows.
    std::optional<RowId> idAt(int viewRow) const;
    // The row as the list holds it now; nullopt when there is no such row any more.
    std::optional<ReceiveRow> rowAt(int viewRow) const;
    // The selected row, as the list holds it now.
    std::optional<ReceiveRow> selectedRow() const;

    // Shows the list as it is now. GUI thread; changes of the list call it by themselves.
    void refresh();

signals:
    // After each refresh: the view shows the list as it is now (one refresh may catch up with
    // several changes).
    void shown();

private:
    void listChanged(); // on the thread that changed the list

    QTableView& view_;
    ReceiveList& list_;
    RowTableModel<ReceiveRow>* rows_; // owned by the view
    std::atomic<bool> refreshQueued_ = false;
};

} // namespace orvane
