#pragma once
// The client's frame after login: toolbar 工具条1 with its drop-down menus, the tab control
// 高级选择夹2 with the twelve pages, and the status bar 状态条1 (notice, balance, level, account,
// uptime). It lives until the process ends. The receive tab and the project list, which answer
// each other, are built with the window; every other page when it is first shown or asked for.
#include <QMainWindow>
#include <QPointer>

#include "app/UptimeCounter.h"
#include "gui/BackgroundTask.h"
#include "gui/PageHost.h"
#include "gui/PageMessages.h"
#include "gui/SingleWindow.h"

#include <array>
#include <memory>
#include <vector>

class QLabel;
class QMenu;

namespace Ui {
class MainWindow;
}

namespace orvane {

class AppContext;
class LoadingWindow;
class MainPage;
class MemberWindows;
class NoticeWindow;
class SummaryRefresher;
class Timer;
struct AccountSummary;

class MainWindow final : public QMainWindow, public PageHost {
    Q_OBJECT
public:
    explicit MainWindow(AppContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    // PageHost
    void showPage(Page page) override;
    void setStatusText(StatusPart part, const QString& text) override;
    void setLoading(bool on) override;
    void startSummaryRefresher() override;
    void credentialsChanged() override;
    void refreshSummary() override { refreshSummaryOnce(); }

    // The page, built now if it has not been yet.
    MainPage* page(Page which);
    QString statusText(StatusPart part) const;
    LoadingWindow* loadingWindow() const;
    NoticeWindow* noticeWindow() const;
    const UptimeCounter& uptime() const { return uptime_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createPages();
    MainPage* buildPage(Page which);
    void createStatusBar();
    void connectToolbar();
    void connectMenus();
    // Toolbar buttons and menu entries get the desktop theme's icons.
    void setIcons();
    void attachMenu(QAction* button, QMenu* menu, bool arrowOpensMenu);
    // Switches to the page and runs its entry command.
    void openPageCommand(Page which);
    // The tab control shows the page: built if need be, and for some pages their entry command.
    void pageEntered(int index);
    void toggleOnTop(bool onTop);
    void logOut();
    void endClient();
    void uptimeTick();
    void showPlatformReach();
    void summaryArrived(const AccountSummary& summary);
    void frameShown();
    // One summary pass now (after a payment), besides the periodic refreshers.
    void refreshSummaryOnce();
    void connectAccountSecurity();
    void addReferralLinkPanel(MainPage* referralPage);

    AppContext& context_;
    std::unique_ptr<Ui::MainWindow> ui_;
    PageMessages messages_;
    std::unique_ptr<MemberWindows> memberWindows_; // API account, withdrawal, API documentation
    std::array<QWidget*, kPageCount> pageSlots_{}; // the tabs; each takes its page when built
    std::array<MainPage*, kPageCount> pages_{};    // nullptr until built
    std::unique_ptr<AccountSummary> lastSummary_;  // handed to pages built later
    std::array<QLabel*, kStatusParts> statusParts_{};
    QLabel* reachSign_ = nullptr; // shown while the last request to the platform failed
    UptimeCounter uptime_;
    std::unique_ptr<Timer> uptimeTimer_; // "运行时钟"
    QPointer<LoadingWindow> loading_;
    QPointer<NoticeWindow> notice_;
    SingleWindow addProjectWindow_; // "添加项目": one at a time
    bool shownOnce_ = false;
    bool frameShownDone_ = false;
    bool enteringByCommand_ = false; // openPageCommand runs the entry command itself
    std::vector<std::unique_ptr<SummaryRefresher>> refreshers_; // stopped first
    BackgroundTask summaryOnce_;                                // last: stopped when its owner goes
};

} // namespace orvane
