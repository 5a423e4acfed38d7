#include "app/MainWindow.h"

#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "Version.h"
#include "account/ui/ChangePasswordWindow.h"
#include "account/ui/RechargePage.h"
#include "account/ui/SecurityCheckPassed.h"
#include "account/ui/SecurityQuestionWindow.h"
#include "app/LoadingWindow.h"
#include "app/MemberWindows.h"
#include "app/NoticeWindow.h"
#include "app/SummaryRefresher.h"
#include "dockings/ui/DockingPage.h"
#include "dockings/ui/PublicDockingPage.h"
#include "gui/AppContext.h"
#include "gui/Clock.h"
#include "gui/GbkText.h"
#include "gui/MainPage.h"
#include "gui/PageMessages.h"
#include "gui/ThemeIcon.h"
#include "member/ui/MemberPage.h"
#include "member/ui/ReferralLinkPanel.h"
#include "platform/ClientLog.h"
#include "platform/Restart.h"
#include "projects/ui/AddProjectWindow.h"
#include "projects/ui/ProjectListPage.h"
#include "protocol/PlatformReach.h"
#include "receive/ui/ReceivePage.h"
#include "records/ui/RecordPages.h"
#include "records/ui/ReferralPage.h"
#include "records/ui/SmsRecordsPage.h"
#include "settings/ui/RuleEditor.h"
#include "settings/ui/SettingsPage.h"
#include "store/LocalStore.h"

#include "ui_MainWindow.h"

namespace orvane {

namespace {

std::size_t slotOf(PageHost::Page page)
{
    return static_cast<std::size_t>(page);
}

const QString kPlatformNotice = QStringLiteral("平台公告：平台禁止做京东 淘宝 支付宝 微信 政务 等业务");

// Captions of the tab control's pages, in order.
const std::array<QString, PageHost::kPageCount> kPageTitles = {
    QStringLiteral("接收短信"), QStringLiteral("项目列表"), QStringLiteral("专属对接"),
    QStringLiteral("资金明细"), QStringLiteral("短信记录"), QStringLiteral("收支明细"),
    QStringLiteral("提现记录"), QStringLiteral("公开对接"), QStringLiteral("扫码充值"),
    QStringLiteral("邀请链接"), QStringLiteral("系统设置"), QStringLiteral("会员中心"),
};

QString aboutText()
{
    return QStringLiteral("Orvane用户端 %1\n短信验证码接收平台的桌面客户端。")
        .arg(QString::fromLatin1(build::kVersion));
}

} // namespace

MainWindow::MainWindow(AppContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context), ui_(std::make_unique<Ui::MainWindow>()),
      messages_(context.messages(), this),
      memberWindows_(std::make_unique<MemberWindows>(context, *this, this)), summaryOnce_(this, context)
{
    ui_->setupUi(this);
    setWindowTitle(QStringLiteral("Orvane用户端v1"));
    context_.setMainWindow(this, this);
    // The menus pop up from the toolbar; there is no menu bar.
    ui_->菜单栏->hide();

    createPages();
    createStatusBar();
    connectToolbar();
    connectMenus();
    setIcons();
    connect(memberWindows_.get(), &MemberWindows::balanceMayHaveChanged, this,
            &MainWindow::refreshSummaryOnce);

    if (context_.login().userType == UserType::Ordinary) {
        ui_->工具_提现->setVisible(false);
    }
    showPage(PageHost::Page::Receive);
    setStatusText(PageHost::StatusPart::Notice, fromGbk(context_.login().account));
    // A stored "前端置顶显示" puts the window on top from the start, as the menu check shows.
    if (context_.settings().options().alwaysOnTop.value_or(false)) {
        ui_->菜单_前端显示->setChecked(true);
    }

    uptimeTimer_ = context_.clock().createTimer(this, [this] { uptimeTick(); });
    uptimeTimer_->setAccuracy(TimerAccuracy::Precise); // its ticks are the seconds of the uptime
    uptimeTimer_->start(1000);
}

MainWindow::~MainWindow()
{
    if (context_.mainWindow() == this) {
        context_.setMainWindow(nullptr, nullptr);
    }
    // Refreshers post to this window: stop them while it is still whole.
    refreshers_.clear();
}

void MainWindow::createPages()
{
    for (int index = 0; index < kPageCount; ++index) {
        auto* slot = new QWidget;
        auto* layout = new QVBoxLayout(slot);
        layout->setContentsMargins(0, 0, 0, 0);
        pageSlots_[static_cast<std::size_t>(index)] = slot;
        ui_->高级选择夹2->addTab(slot, kPageTitles[static_cast<std::size_t>(index)]);
    }
    // The project list answers the receive tab's project search and rebuilds its project box.
    auto* receive = qobject_cast<orvane::ReceivePage*>(page(PageHost::Page::Receive));
    auto* projects = qobject_cast<orvane::ProjectListPage*>(page(PageHost::Page::ProjectList));
    connect(receive, &ReceivePage::projectSearchRequested, projects, &ProjectListPage::rebuildChoices);
    connect(projects, &ProjectListPage::choicesRebuilt, receive, &ReceivePage::showProjectChoices);
    connect(projects, &ProjectListPage::favouriteChoicesStale, receive, &ReceivePage::reloadProjectChoices);
    // A corrected code's rule shows in the settings page's rule list (read from the file when the
    // page is built later).
    connect(receive, &ReceivePage::rulesChanged, this, [this] {
        if (auto* settings = qobject_cast<orvane::SettingsPage*>(pages_[slotOf(Page::Settings)])) {
            settings->ruleEditor()->reloadRules();
        }
    });
    connect(ui_->高级选择夹2, &QTabWidget::currentChanged, this, &MainWindow::pageEntered);
}

MainPage* MainWindow::page(Page which)
{
    MainPage*& built = pages_[slotOf(which)];
    if (built == nullptr) {
        built = buildPage(which);
        pageSlots_[slotOf(which)]->layout()->addWidget(built);
        // What the pages built with the window were told, this one learns now.
        if (const std::optional<Settings>& stored = context_.settings().stored()) {
            built->applySettings(*stored);
        }
        if (lastSummary_) {
            built->summaryArrived(*lastSummary_);
        }
        if (frameShownDone_) {
            built->frameShown();
        }
    }
    return built;
}

MainPage* MainWindow::buildPage(Page which)
{
    switch (which) {
    case PageHost::Page::Receive:
        return new orvane::ReceivePage(context_, *this);
    case PageHost::Page::ProjectList: {
        auto* projects = new orvane::ProjectListPage(context_, *this);
        connect(projects, &ProjectListPage::addProjectRequested, this, [this] {
            if (addProjectWindow_.raiseOpen()) {
                return;
            }
            auto* window = new AddProjectWindow(context_, this);
            addProjectWindow_.track(window);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
        });
        return projects;
    }
    case PageHost::Page::Settings: {
        auto* settings = new orvane::SettingsPage(context_, *this);
        // The box "前端置顶显示" and the menu check "前端显示" show one state: the window's.
        connect(settings, &SettingsPage::alwaysOnTopToggled, ui_->菜单_前端显示, &QAction::setChecked);
        connect(ui_->菜单_前端显示, &QAction::toggled, settings, &SettingsPage::showAlwaysOnTop);
        return settings;
    }
    case PageHost::Page::Recharge: {
        auto* recharge = new orvane::RechargePage(context_, *this);
        connect(recharge, &RechargePage::paid, this, &MainWindow::refreshSummaryOnce);
        return recharge;
    }
    case PageHost::Page::Member: {
        auto* member = new orvane::MemberPage(context_, *this);
        connect(member, &MemberPage::apiAccountRequested, this,
                [this] { memberWindows_->openApiAccount(true); });
        return member;
    }
    case PageHost::Page::Docking:
        return new orvane::DockingPage(context_, *this);
    case PageHost::Page::PublicDocking: {
        auto* publicDockings = new orvane::PublicDockingPage(context_, *this);
        // Joining a public docking reloads the exclusive docking list (building it if need be).
        connect(publicDockings, &PublicDockingPage::dockingJoined, this, [this] {
            if (auto* dockings = qobject_cast<orvane::DockingPage*>(page(PageHost::Page::Docking))) {
                dockings->reload();
            }
        });
        return publicDockings;
    }
    default:
        break;
    }
    if (MainPage* records = createRecordPage(context_, *this, which); records != nullptr) {
        if (which == Page::Referral) {
            addReferralLinkPanel(records);
        }
        if (auto* sms = qobject_cast<orvane::SmsRecordsPage*>(records)) {
            connect(sms, &SmsRecordsPage::codeCorrectionRequested, this,
                    [this](const QString& phone, const QString& projectName, const QString& message) {
                        if (auto* receive =
                                qobject_cast<orvane::ReceivePage*>(page(PageHost::Page::Receive))) {
                            receive->correctRecordedCode(phone, projectName, message);
                        }
                    });
        }
        return records;
    }
    return new MainPage(context_, *this); // never: every index of the twelve has its page above
}

void MainWindow::addReferralLinkPanel(MainPage* referralPage)
{
    // The referral link's panel sits at the top of the rebate page; entering the page fills it.
    auto* referral = qobject_cast<orvane::ReferralPage*>(referralPage);
    if (referral == nullptr) {
        return;
    }
    auto* panel = new ReferralLinkPanel(context_, referral->linkArea());
    auto* layout = new QVBoxLayout(referral->linkArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    connect(referral, &orvane::ReferralPage::entered, panel, &ReferralLinkPanel::open);
}

void MainWindow::createStatusBar()
{
    // Part widths in proportion; the notice part takes the remaining room.
    const int stretch[kStatusParts] = {4, 1, 1, 1, 1};
    for (int part = 0; part < kStatusParts; ++part) {
        auto* label = new QLabel(ui_->状态条1);
        label->setObjectName(QStringLiteral("状态条1_%1").arg(part));
        // Part 0 gives way to a passing message for its duration; the others stay.
        if (part == 0) {
            ui_->状态条1->addWidget(label, stretch[part]);
        } else {
            ui_->状态条1->addPermanentWidget(label, stretch[part]);
        }
        statusParts_[static_cast<std::size_t>(part)] = label;
    }
    reachSign_ = new QLabel(ui_->状态条1);
    reachSign_->setObjectName(QStringLiteral("状态条1_连接"));
    reachSign_->setStyleSheet(QStringLiteral("color: #c00000;"));
    reachSign_->hide();
    ui_->状态条1->addPermanentWidget(reachSign_);
}

void MainWindow::showPlatformReach()
{
    // Each second: the sign follows the last request of any command, and goes with the next success.
    switch (lastPlatformReach()) {
    case PlatformReach::NoAnswer:
        reachSign_->setText(QStringLiteral("⚠ 平台无响应"));
        reachSign_->show();
        return;
    case PlatformReach::ServerError:
        reachSign_->setText(QStringLiteral("⚠ 服务器出错"));
        reachSign_->show();
        return;
    case PlatformReach::Unknown:
    case PlatformReach::Answered:
        reachSign_->hide();
        return;
    }
}

void MainWindow::attachMenu(QAction* button, QMenu* menu, bool arrowOpensMenu)
{
    auto* toolButton = qobject_cast<QToolButton*>(ui_->工具条1->widgetForAction(button));
    if (toolButton != nullptr) {
        toolButton->setPopupMode(QToolButton::MenuButtonPopup);
        if (arrowOpensMenu) {
            toolButton->setMenu(menu);
        }
    }
    // A click on the button's face pops the menu up at the mouse pointer.
    connect(button, &QAction::triggered, menu, [menu] { menu->popup(QCursor::pos()); });
}

void MainWindow::setIcons()
{
    struct ActionIcon {
        QAction* action;
        const char* themeName;
        QStyle::StandardPixmap fallback;
    };
    const ActionIcon icons[] = {
        {ui_->工具_收码项目, "mail-receive", QStyle::SP_ArrowDown},
        {ui_->工具_项目列表, "view-list-details", QStyle::SP_FileDialogDetailedView},
        {ui_->工具_专属对接, "network-connect", QStyle::SP_DriveNetIcon},
        {ui_->工具_公开对接, "network-workgroup", QStyle::SP_DirLinkIcon},
        {ui_->工具_明细统计, "x-office-spreadsheet", QStyle::SP_FileDialogInfoView},
        {ui_->工具_安全中心, "security-high", QStyle::SP_MessageBoxWarning},
        {ui_->工具_充值, "list-add", QStyle::SP_ArrowUp},
        {ui_->工具_提现, "go-down", QStyle::SP_ArrowDown},
        {ui_->工具_设置, "preferences-system", QStyle::SP_FileDialogContentsView},
        {ui_->工具_退出, "application-exit", QStyle::SP_DialogCloseButton},
        {ui_->菜单_设置中心, "preferences-system", QStyle::SP_FileDialogContentsView},
        {ui_->菜单_修改密码, "dialog-password", QStyle::SP_DialogApplyButton},
        {ui_->菜单_API对接文档, "help-contents", QStyle::SP_DialogHelpButton},
        {ui_->菜单_关于, "help-about", QStyle::SP_MessageBoxInformation},
        {ui_->菜单_关闭软件, "application-exit", QStyle::SP_DialogCloseButton},
        {ui_->菜单_注销账号, "system-log-out", QStyle::SP_BrowserReload},
    };
    for (const ActionIcon& icon : icons) {
        icon.action->setIcon(themeIcon(icon.themeName, icon.fallback));
    }
}

void MainWindow::connectToolbar()
{
    connect(ui_->工具_发码项目, &QAction::triggered, this, [this] { showPage(PageHost::Page::Receive); });
    connect(ui_->工具_收码项目, &QAction::triggered, this, [this] { showPage(PageHost::Page::Receive); });
    connect(ui_->工具_项目列表, &QAction::triggered, this, [this] { showPage(PageHost::Page::ProjectList); });
    connect(ui_->工具_专属对接, &QAction::triggered, this,
            [this] { openPageCommand(PageHost::Page::Docking); });
    connect(ui_->工具_公开对接, &QAction::triggered, this,
            [this] { openPageCommand(PageHost::Page::PublicDocking); });

    attachMenu(ui_->工具_明细统计, ui_->明细, true);
    attachMenu(ui_->工具_安全中心, ui_->安全, true);
    attachMenu(ui_->工具_充值, ui_->充值, true);
    attachMenu(ui_->工具_提现, ui_->资金, context_.login().userType == UserType::Developer);
    attachMenu(ui_->工具_设置, ui_->设置, true);
    attachMenu(ui_->工具_退出, ui_->退出, true);
}

void MainWindow::connectMenus()
{
    // An entry named otherwise than the tab it opens names the tab in its status tip.
    const auto namePage = [](QAction* item, Page which) {
        item->setStatusTip(QStringLiteral("打开“%1”页").arg(kPageTitles[slotOf(which)]));
    };
    const auto toPage = [this, namePage](QAction* item, Page which) {
        namePage(item, which);
        connect(item, &QAction::triggered, this, [this, which] { showPage(which); });
    };
    const auto toPageCommand = [this, namePage](QAction* item, Page which) {
        namePage(item, which);
        connect(item, &QAction::triggered, this, [this, which] { openPageCommand(which); });
    };

    toPage(ui_->菜单_资金明细, PageHost::Page::Funds);
    toPage(ui_->菜单_短信记录, PageHost::Page::SmsRecords);
    toPage(ui_->菜单_收支统计, PageHost::Page::Statistics);
    toPageCommand(ui_->菜单_会员中心, PageHost::Page::Member);
    // The windows behind the security check.
    connectAccountSecurity();
    connect(ui_->菜单_查看API账号名, &QAction::triggered, this,
            [this] { memberWindows_->openApiAccount(false); });
    toPageCommand(ui_->菜单_扫码充值, PageHost::Page::Recharge);
    toPageCommand(ui_->菜单_查看邀请链接, PageHost::Page::Referral);
    toPage(ui_->菜单_设置中心, PageHost::Page::Settings);
    connect(ui_->菜单_前端显示, &QAction::toggled, this, &MainWindow::toggleOnTop);
    connect(ui_->菜单_API对接文档, &QAction::triggered, this,
            [this] { memberWindows_->openApiDocumentation(); });
    connect(ui_->菜单_日志文件夹, &QAction::triggered, this, [this] {
        const std::filesystem::path folder = logFolder();
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        if (!context_.desktop().openFolder(folder)) {
            messages_.inform(
                QStringLiteral("日志文件夹 %1 无法打开").arg(QString::fromStdString(folder.string())));
        }
    });
    connect(ui_->菜单_关于, &QAction::triggered, this,
            [this] { messages_.titled(QStringLiteral("关于Orvane用户端")).inform(aboutText()); });
    connect(ui_->菜单_提现, &QAction::triggered, this, [this] { memberWindows_->openWithdrawal(); });
    toPage(ui_->菜单_提现查询, PageHost::Page::Withdrawals);
    connect(ui_->菜单_关闭软件, &QAction::triggered, this, &MainWindow::endClient);
    connect(ui_->菜单_注销账号, &QAction::triggered, this, &MainWindow::logOut);
}

void MainWindow::connectAccountSecurity()
{
    connect(ui_->菜单_修改密码, &QAction::triggered, this, [this] {
        openAfterSecurityCheck(context_, this, [this] {
            showGuardedWindow(new ChangePasswordWindow(context_, this), GateModality::Modeless);
        });
    });
    connect(ui_->菜单_修改安全问题, &QAction::triggered, this, [this] {
        openAfterSecurityCheck(context_, this, [this] {
            showGuardedWindow(new SecurityQuestionWindow(context_, this), GateModality::Modeless);
        });
    });
}

void MainWindow::showPage(Page which)
{
    ui_->高级选择夹2->setCurrentIndex(static_cast<int>(which));
}

void MainWindow::openPageCommand(Page which)
{
    enteringByCommand_ = true;
    showPage(which);
    enteringByCommand_ = false;
    page(which)->startEntryCommand();
}

void MainWindow::pageEntered(int index)
{
    if (index < 0 || index >= kPageCount) {
        return; // no tab is current
    }
    const auto which = static_cast<Page>(index);
    MainPage* entered = page(which);
    // The pages that show what their entry command fetches show it when their tab is clicked too.
    const bool showsFetchedData = which == Page::Member || which == Page::Recharge || which == Page::Referral;
    if (showsFetchedData && !enteringByCommand_) {
        entered->startEntryCommand();
    }
}

void MainWindow::setStatusText(StatusPart part, const QString& text)
{
    statusParts_[static_cast<std::size_t>(part)]->setText(text);
}

QString MainWindow::statusText(StatusPart part) const
{
    return statusParts_[static_cast<std::size_t>(part)]->text();
}

LoadingWindow* MainWindow::loadingWindow() const
{
    return loading_;
}

NoticeWindow* MainWindow::noticeWindow() const
{
    return notice_;
}

void MainWindow::setLoading(bool on)
{
    if (on) {
        if (!loading_) {
            loading_ = new LoadingWindow(context_.clock(), this);
            loading_->setAttribute(Qt::WA_DeleteOnClose);
            loading_->show();
        }
    } else if (loading_) {
        // Forgotten at once: a setLoading(true) before the deferred deletion opens a new one.
        LoadingWindow* window = loading_;
        loading_.clear();
        window->close();
    }
}

void MainWindow::startSummaryRefresher()
{
    refreshers_.push_back(std::make_unique<SummaryRefresher>(
        context_.client(), context_.clock(), this,
        [this](const AccountSummary& summary) { summaryArrived(summary); }));
}

void MainWindow::refreshSummaryOnce()
{
    summaryOnce_.start([this](TaskRun& run) {
        const PlatformClient& client = run.client();
        if (std::optional<AccountSummary> summary = requestSummary(client)) {
            run.post([this, summary = *summary] { summaryArrived(summary); });
        }
    });
}

void MainWindow::credentialsChanged()
{
    for (const auto& refresher : refreshers_) {
        refresher->setClient(context_.client());
    }
}

void MainWindow::summaryArrived(const AccountSummary& summary)
{
    setStatusText(PageHost::StatusPart::Balance, QStringLiteral("余额：") + fromGbk(summary.balance));
    setStatusText(PageHost::StatusPart::Level, QStringLiteral("等级：") + fromGbk(summary.level));
    setStatusText(PageHost::StatusPart::Notice, kPlatformNotice);
    memberWindows_->summaryArrived(summary);
    lastSummary_ = std::make_unique<AccountSummary>(summary);
    for (MainPage* page : pages_) {
        if (page != nullptr) {
            page->summaryArrived(summary);
        }
    }
}

void MainWindow::uptimeTick()
{
    if (uptime_.tick()) {
        startSummaryRefresher();
    }
    setStatusText(PageHost::StatusPart::Account,
                  QStringLiteral("账号：") + fromGbk(context_.login().account));
    setStatusText(PageHost::StatusPart::Uptime, uptime_.text());
    showPlatformReach();
}

void MainWindow::toggleOnTop(bool onTop)
{
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing a window flag hides the window.
    if (visible) {
        show();
    }
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        page(PageHost::Page::Receive)->setFocus(); // the keyboard starts in the receive tab's project box
        // After the events pending now, as the window has finished appearing.
        QMetaObject::invokeMethod(this, &MainWindow::frameShown, Qt::QueuedConnection);
    }
}

void MainWindow::frameShown()
{
    frameShownDone_ = true;
    for (MainPage* page : pages_) {
        if (page != nullptr) {
            page->frameShown();
        }
    }
    notice_ = new NoticeWindow(fromGbk(context_.serverConfig().notice), context_.clock(), this);
    notice_->setAttribute(Qt::WA_DeleteOnClose);
    notice_->show();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Modal on purpose: the close event needs its answer before it returns.
    if (!messages_.confirmBlocking(QStringLiteral("确认退出Orvane用户端？"))) {
        event->ignore();
        return;
    }
    // Numbers still waiting are released now, or kept in the journal for the next start.
    auto* receive = findChild<orvane::ReceivePage*>();
    const std::size_t waiting = receive != nullptr ? receive->waitingNumbers() : 0;
    if (waiting > 0 &&
        messages_.askYesNoBlocking(
            QStringLiteral("还有%1个号码正在等待验证码。\n"
                           "是：现在释放这些号码后退出；否：保留它们，下次启动后继续接收验证码。")
                .arg(waiting))) {
        event->ignore();
        receive->releaseWaiting([this] { endClient(); });
        return;
    }
    event->accept();
    endClient();
}

void MainWindow::endClient()
{
    // Ends the process at once; running workers end with it.
    context_.process().endProcess(0);
}

void MainWindow::logOut()
{
    context_.settings().saveAutoLogin(false);
    restartClient(std::nullopt, context_.process(),
                  std::filesystem::path(context_.store().path()).parent_path());
}

} // namespace orvane
