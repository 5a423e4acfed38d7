#pragma once
// Page 2 "专属对接": the account's exclusive dockings in 超级列表框3, joining, pausing and
// resuming, deleting, the remark and the lookup windows, the release of every number of a
// docking (menu "专属对接") and the account flag 选择框_缺卡暂停 ("对接为空平台取号").
#include "dockings/DockingRequests.h"
#include "gui/BackgroundTask.h"
#include "gui/MainPage.h"
#include "gui/PageMessages.h"
#include "gui/SingleWindow.h"

#include <memory>
#include <string>

class QAction;
class QMenu;
class QPoint;

namespace Ui {
class DockingPage;
}

namespace orvane {

template <typename Row> class RowTableModel;
using DockingModel = RowTableModel<DockingRow>;

class DockingPage final : public MainPage {
    Q_OBJECT
public:
    DockingPage(AppContext& context, PageHost& host, QWidget* parent = nullptr);
    ~DockingPage() override;

    // The server's flag ticks the check box, never unticks it; nothing is sent. The box starts
    // unticked: only the account's own flag, not the settings file, says it is set.
    void summaryArrived(const AccountSummary& summary) override;
    bool startEntryCommand() override;

    // "刷新/获取": reloads the list, unless a reload still runs.
    void reload();

private:
    const DockingRow* selected() const;
    // Enables pause and delete for a selected docking and names the pause button's action.
    void updateButtons();
    void openJoinWindow();
    void changeState();
    // Asks, then deletes the docking of that code and takes its row out.
    void askDelete();
    void startDelete(const std::string& code);
    void deleteAnswered(const std::string& code, const Outcome& outcome, const TaskHold& hold);
    void openLookupWindow();
    void openRemarkWindow();
    void copyCode();
    // Asks, then releases every number taken through the docking of that code.
    void askRelease();
    void startRelease(const std::string& code);
    // The box was ticked or unticked by the user (mouse, keyboard or an assistive tool).
    void takeCardToggled(bool checked);
    // Sets the box without sending anything.
    void showTakeCard(bool checked);
    void showMenu(const QPoint& position);
    void selectCode(const std::string& code);
    void setRemark(const std::string& code, const std::string& remark);

    std::unique_ptr<Ui::DockingPage> ui_;
    DockingModel* dockings_;  // the rows of 超级列表框3, owned by the list
    QMenu* menu_;             // "专属对接", owned by the list
    QAction* pauseEntry_;     // "暂停对接"
    QAction* resumeEntry_;    // "恢复对接"
    SingleWindow joinWindow_; // "加入对接": one at a time
    PageMessages messages_;
    // Last: their workers end before the rest goes.
    BackgroundTask reload_{this, context_};
    BackgroundTask stateChange_{this, context_};
    BackgroundTask delete_{this, context_};
    BackgroundTask release_{this, context_};
    BackgroundTask takeCard_{this, context_};
};

} // namespace orvane
