#pragma once
// What the user does with the numbers of the receive list: the right-click menu "收码操作"
// (copies, blacklist one, release one), the buttons "全部加黑" and "全部释放", the left click that
// copies a number and the double click that opens the cell editor.
#include <QObject>

#include "gui/BackgroundTask.h"
#include "gui/PageMessages.h"
#include "protocol/Outcome.h"
#include "receive/ReceiveList.h"

#include <functional>
#include <optional>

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
    ReceiveOperations(AppContext& context, PageHost& host, std::shared_ptr<ReceiveList> list,
                      ReceiveTable& table, QPushButton& blacklistAllButton, QPushButton& releaseAllButton,
                      PageMessages messages);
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

    // Release one and blacklist one for a caller that names the row itself (the script
    // interface), through the same checks and workers as the menu entries. ended runs on the GUI
    // thread: with the check's refusal at once, or with none once the worker has acted.
    // False, doing nothing more, while the command still runs.
    using RowCommandEnded = std::function<void(const FormCheck& refusal)>;
    bool releaseRow(const std::optional<ReceiveRow>& row, RowCommandEnded ended);
    bool blacklistRow(const std::optional<ReceiveRow>& row, RowCommandEnded ended);
    // "全部释放" once its question has been answered with OK; ended gets the outcome to show.
    // False while it still runs.
    bool startReleaseAll(std::function<void(const Outcome& outcome, const TaskHold& hold)> ended);

signals:
    // Release one or blacklist one is about to take the row out of the list.
    void rowLeaving(quint64 row, bool blacklisted);

private:
    void showMenu(const QPoint& position);
    void clicked(const QModelIndex& cell);
    void cellEdited(const QModelIndex& cell, const QString& text);
    // Runs one of the two operations on the row with its menu entry disabled meanwhile.
    bool actOn(BackgroundTask& task, QAction* entry, const std::optional<ReceiveRow>& row, bool blacklist,
               RowCommandEnded ended);
    void showRefusal(const FormCheck& refusal) const;
    // A copy entry's outcome: the clipboard, the status bar text or the message.
    void carryOut(const CopyOutcome& outcome);

    AppContext& context_;
    PageHost& host_;
    std::shared_ptr<ReceiveList> list_; // shared with the workers, which may outlive the page
    ReceiveTable& table_;
    QPushButton& blacklistAllButton_;
    QPushButton& releaseAllButton_;
    PageMessages messages_;
    QMenu* menu_;             // "收码操作", owned by the table
    QAction* blacklistEntry_; // "加入黑名单"
    QAction* releaseEntry_;   // "释放手机号"
    CellEditor* editor_;      // owned by the table's viewport
    // Last: their workers end before the rest goes.
    BackgroundTask releaseOne_{this, context_};
    BackgroundTask blacklistOne_{this, context_};
    BackgroundTask blacklistAll_{this, context_};
    BackgroundTask releaseAll_{this, context_};
};

} // namespace orvane
