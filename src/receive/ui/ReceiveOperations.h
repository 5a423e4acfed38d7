#pragma once
// What the user does with the numbers of the receive list: the right-click menu "收码操作"
// (copies, blacklist one, release one), the buttons "全部加黑" and "全部释放", the left click that
// copies a number and the double click that opens the cell editor.
#include <QObject>

#include "gui/BackgroundTask.h"
#include "gui/PageMessages.h"

class QAction;
class QMenu;
class QModelIndex;
class QPoint;
class QPushButton;

namespace orvane {

class AppContext;
class CellEditor;
class PageHost;
class ReceiveList;
class ReceiveTable;
struct CopyOutcome;

class ReceiveOperations final : public QObject {
    Q_OBJECT
public:
    ReceiveOperations(AppContext& context, PageHost& host, ReceiveList& list, ReceiveTable& table,
                      QPushButton& blacklistAllButton, QPushButton& releaseAllButton, PageMessages messages);
    ~ReceiveOperations() override;

    QMenu& menu() const { return *menu_; }

    void copySelectedPhone();
    void copyAllPhones();
    void copyCode();
    void copyPhoneAndCode();
    void blacklistSelected();
    void releaseSelected();
    void blacklistAll();
    void releaseAll();

private:
    void showMenu(const QPoint& position);
    void clicked(const QModelIndex& cell);
    void cellEdited(const QModelIndex& cell, const QString& text);
    // Runs one of the two operations on the selected row with its menu entry disabled meanwhile.
    void actOnSelected(BackgroundTask& task, QAction* entry, bool blacklist);
    // A copy entry's outcome: the clipboard, the status bar text or the message.
    void carryOut(const CopyOutcome& outcome);

    AppContext& context_;
    PageHost& host_;
    ReceiveList& list_;
    ReceiveTable& table_;
    QPushButton& blacklistAllButton_;
    QPushButton& releaseAllButton_;
    PageMessages messages_;
    QMenu* menu_;             // "收码操作", owned by the table
    QAction* blacklistEntry_; // "加入黑名单"
    QAction* releaseEntry_;   // "释放手机号"
    CellEditor* editor_;      // owned by the table's viewport
    // Last: their workers end before the rest goes.
    BackgroundTask releaseOne_{this};
    BackgroundTask blacklistOne_{this};
    BackgroundTask blacklistAll_{this};
    BackgroundTask releaseAll_{this};
};

} // namespace orvane
