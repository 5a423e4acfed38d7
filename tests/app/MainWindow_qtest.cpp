// The MainWindow frame: toolbar, pages, menus, status bar with summary and uptime, notice and
// loading windows, closing, logging out, and the settings group of the settings page.
#include "app/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/LoadingWindow.h"
#include "app/NoticeWindow.h"
#include "gui/GbkText.h"
#include "protocol/PlatformReach.h"
#include "protocol/StartupRequests.h"
#include "settings/ui/SettingsPage.h"
#include "support/RecordingServer.h"
#include "support/SandboxProcess.h"
#include "support/TempFolder.h"
#include "support/gui/ClientFixture.h"

#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>

using namespace orvane;
using orvane::support::RecordedRequest;
using orvane::support::RecordingServer;
using orvane::support::Reply;
using orvane::support::SandboxProcess;
using orvane::test::ClientFixture;
using orvane::test::kWaitMs;

namespace {

using std::chrono::milliseconds;

// Drives a real MainWindow through its named toolbar actions, menus and controls, then checks what
// the user would see and what the fixture recorded. Each test builds its own FrameFixture, which
// logs an account in, prepares the store and loads the settings before open() shows the window.
// Time comes from the fixture's manual clock, so ticks, countdowns and refreshes happen when a
// test advances it. Message boxes, exit codes and started scripts are recorded by the fixture, so
// closing or logging out leaves the test running.
QAction* action(QWidget* window, const char* name)
{
    return window->findChild<QAction*>(QString::fromUtf8(name));
}

// Keeps the order of the list and includes hidden actions, since a Qt widget's actions() returns
// those too. An expected list therefore has to name an entry even when the user cannot see it.
QStringList texts(const QList<QAction*>& actions)
{
    QStringList result;
    for (const QAction* item : actions) {
        result << item->text();
    }
    return result;
}

// The tab widget that holds the pages; its tab indexes are the page numbers the tests pass to
// showPage() and page().
QTabWidget* tabs(QWidget* window)
{
    return window->findChild<QTabWidget*>(QStringLiteral("高级选择夹2"));
}

// Looks a child up by object name and type among all descendants of the window. A wrong name or a
// type that does not match gives null, and most callers here dereference the result at once, so
// renaming a control shows up as a crash rather than a failed comparison.
template <typename T> T* control(QWidget* window, const char* name)
{
    return window->findChild<T*>(QString::fromUtf8(name));
}

// A fixture whose account is logged in as the platform's answer would: name, token and user type. Requests
// go to a port nobody listens on unless the test points them elsewhere.
struct FrameFixture : ClientFixture {
    explicit FrameFixture(const std::string& userType = "开发用户",
                          const ApiEndpoints& endpoints =
                              test::endpointsAt("http://127.0.0.1:" + std::to_string(support::closedPort())))
        : ClientFixture(test::configFor(endpoints))
    {
        context.useEndpoints(endpoints);
        test::logInWithAnswer(context,
                              "yes</br>api01</br>token01</br>" + toGbk(QString::fromUtf8(userType.c_str())),
                              "demo01", "demo123456");
        test::changeServerConfig(context, [&](ServerConfig& answer) {
            answer.notice = toGbk(QStringLiteral("第一行<br>第二行"));
        });
        store.prepare();
        context.settings().load();
    }

    MainWindow* open()
    {
        auto* window = new MainWindow(context);
        // After an accepted close Qt deletes the window by itself, so a test must not go on using
        // the returned pointer once it has closed the window.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        return window;
    }
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void frameHasItsToolbarPagesMenusAndStatusBar()
    {
        FrameFixture fixture;
        MainWindow* window = fixture.open();
        QCOMPARE(window->windowTitle(), QStringLiteral("Orvane用户端v1"));

        auto* toolbar = control<QToolBar>(window, "工具条1");
        QCOMPARE(texts(toolbar->actions()),
                 (QStringList{"发码项目", "收码项目", "项目列表", "专属对接", "公开对接", "明细统计",
                              "安全中心", "充 值", "提 现", "设 置", "退 出"}));
        QVERIFY(!toolbar->actions().at(0)->isVisible());
        QVERIFY(toolbar->actions().at(8)->isVisible());

        QTabWidget* pages = tabs(window);
        QStringList titles;
        for (int index = 0; index < pages->count(); ++index) {
            titles << pages->tabText(index);
        }
        QCOMPARE(titles,
                 (QStringList{"接收短信", "项目列表", "专属对接", "资金明细", "短信记录", "收支明细",
                              "提现记录", "公开对接", "扫码充值", "邀请链接", "系统设置", "会员中心"}));
        QCOMPARE(pages->currentIndex(), 0);
        // Pages other than the receive tab and the project list are built when first asked for,
        // inside their tab, and once.
        QVERIFY(window->findChild<SettingsPage*>() == nullptr);
        auto* settings = qobject_cast<SettingsPage*>(window->page(PageHost::Page::Settings));
        QVERIFY(settings != nullptr);
        QVERIFY(pages->widget(10)->isAncestorOf(settings));
        QCOMPARE(window->page(PageHost::Page::Settings), settings);

        const auto menu = [&](const char* name) {
            return texts(control<QMenu>(window, name)->actions());
        };
        QCOMPARE(menu("明细"), (QStringList{"资金明细", "短信记录", "收支统计"}));
        QCOMPARE(menu("安全"), (QStringList{"会员中心", "修改密码", "修改安全问题", "查看API账号名"}));
        QCOMPARE(menu("充值"), (QStringList{"扫码充值", "查看邀请链接"}));
        QCOMPARE(menu("设置"), (QStringList{"设置中心", "前端显示", "API对接文档", "", "打开日志文件夹",
                                            "关于Orvane用户端"}));
        QCOMPARE(menu("资金"), (QStringList{"提现", "提现查询"}));
        QCOMPARE(menu("退出"), (QStringList{"关闭软件", "注销账号"}));
        QVERIFY(action(window, "菜单_前端显示")->isCheckable());
        QVERIFY(!action(window, "菜单_前端显示")->isChecked());

        QVERIFY(control<QStatusBar>(window, "状态条1") != nullptr);
        QCOMPARE(window->statusText(PageHost::StatusPart::Notice), QStringLiteral("demo01"));
        for (const PageHost::StatusPart part :
             {PageHost::StatusPart::Balance, PageHost::StatusPart::Level, PageHost::StatusPart::Account,
              PageHost::StatusPart::Uptime}) {
            QVERIFY(window->statusText(part).isEmpty());
        }
    }

    void theKeyboardStartsInTheReceiveTabsProjectBox()
    {
        FrameFixture fixture;
        MainWindow* window = fixture.open();
        // The notice opens over the window; the window's own focus waits in its project box.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->focusWidget() != nullptr);
        QCOMPARE(window->focusWidget()->objectName(), QStringLiteral("收码_项目"));
    }

    void statusBarSignsWhileThePlatformFailsUntilItAnswersAgain()
    {
        std::atomic<int> status = 502;
        support::RecordingServer server([&](const support::RecordedRequest&) {
            return status == 200 ? support::Reply::ok("1|100|VIP1|0|0|0|0|0|0|0")
                                 : support::Reply::answer(status, "Bad Gateway", "<html>502</html>");
        });
        FrameFixture fixture("开发用户", test::endpointsAt(server.url("")));
        // The last request is the process's: earlier tests here left theirs unanswered.
        notePlatformStatus(200);
        MainWindow* window = fixture.open();
        auto* sign = control<QLabel>(window, "状态条1_连接");
        QVERIFY(sign != nullptr);
        QVERIFY(!sign->isVisible());
        // The first tick starts the summary refresher; a tick after its answer shows the sign.
        QVERIFY(QTest::qWaitFor(
            [&] {
                fixture.clock.advance(milliseconds(1000));
                return sign->isVisible() && sign->text() == QStringLiteral("⚠ 服务器出错");
            },
            kWaitMs));

        status = 200;
        QVERIFY(QTest::qWaitFor(
            [&] {
                fixture.clock.advance(milliseconds(1000));
                return !sign->isVisible();
            },
            kWaitMs));
    }

    void toolbarAndMenusHaveIcons()
    {
        FrameFixture fixture;
        MainWindow* window = fixture.open();
        for (QAction* item : control<QToolBar>(window, "工具条1")->actions()) {
            QVERIFY2(!item->isVisible() || !item->icon().isNull(), qPrintable(item->text()));
        }
        for (const char* entry : {"菜单_设置中心", "菜单_关闭软件", "菜单_注销账号", "菜单_关于"}) {
            QVERIFY2(!action(window, entry)->icon().isNull(), entry);
        }
    }

    void logFolderEntryOpensTheStateFolder()
    {
        FrameFixture fixture;
        const test::TempFolder state;
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString(state.path().string()));
        MainWindow* window = fixture.open();
        action(window, "菜单_日志文件夹")->trigger();
        qunsetenv("XDG_STATE_HOME");
        QCOMPARE(fixture.context.desktop().opened(),
                 QStringList{QString::fromStdString((state.path() / "orvane").string())});
    }

    void aboutNamesTheVersionOfTheBuild()
    {
        FrameFixture fixture;
        MainWindow* window = fixture.open();
        action(window, "菜单_关于")->trigger();
        const ShownMessage shown = fixture.messages.last();
        QCOMPARE(shown.title, QStringLiteral("关于Orvane用户端"));
        QVERIFY2(shown.text.startsWith(QStringLiteral("Orvane用户端 " ORVANE_TEST_VERSION "\n")),
                 qPrintable(shown.text));
        QCOMPARE(shown.icon, MessageIcon::Information);
    }

    // Three rows tell two separate rules apart. 普通用户 hides the button, while the arrow menu needs
    // 开发用户, so 测试用户 sees a button without a menu.
    void withdrawButtonFollowsTheUserType_data()
    {
        QTest::addColumn<QString>("userType");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("arrowMenu");
        QTest::newRow("普通用户") << QStringLiteral("普通用户") << false << false;
        QTest::newRow("开发用户") << QStringLiteral("开发用户") << true << true;
        QTest::newRow("another type") << QStringLiteral("测试用户") << true << false;
    }

    void withdrawButtonFollowsTheUserType()
    {
        QFETCH(QString, userType);
        QFETCH(bool, visible);
        QFETCH(bool, arrowMenu);
        FrameFixture fixture(userType.toStdString());
        MainWindow* window = fixture.open();
        QAction* withdraw = action(window, "工具_提现");
        QCOMPARE(withdraw->isVisible(), visible);
        // The toolbar creates the button for an action itself, so it has to be fetched through
        // widgetForAction() before its menu can be inspected.
        auto* button =
            qobject_cast<QToolButton*>(control<QToolBar>(window, "工具条1")->widgetForAction(withdraw));
        QCOMPARE(button->menu(), arrowMenu ? control<QMenu>(window, "资金") : nullptr);
        // The other drop-down buttons always open their menu from the arrow.
        auto* settings = qobject_cast<QToolButton*>(
            control<QToolBar>(window, "工具条1")->widgetForAction(action(window, "工具_设置")));
        QCOMPARE(settings->menu(), control<QMenu>(window, "设置"));
        QCOMPARE(settings->popupMode(), QToolButton::MenuButtonPopup);
    }

    // Triggering the action stands for a click on the button's face rather than its arrow. The
    // call must return while the menu is still open, so the menu has to be shown without blocking;
    // a blocking exec() would hang this test.
    void buttonFacePopsItsMenuUp()
    {
        FrameFixture fixture;
        MainWindow* window = fixture.open();
        QMenu* menu = control<QMenu>(window, "退出");
        QVERIFY(!menu->isVisible());
        action(window, "工具_退出")->trigger();
        QVERIFY(menu->isVisible());
        menu->hide();
        // Opening the exit menu alone must not end the client; that takes one of its entries.
        QVERIFY(fixture.exitCodes.empty());
    }

    void entriesSwitchPagesOrSayTheyAreNotThereYet_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("status");
        // Every row expects no temporary message in the status bar, so all of them share this
        // blank text.
        const QString none;
        QTest::newRow("收码项目") << "工具_收码项目" << 0 << none;
        // Both 收码项目 and 发码项目 lead to the receive tab, page 0, although the second has no visible
        // button.
        QTest::newRow("发码项目") << "工具_发码项目" << 0 << none;
        QTest::newRow("项目列表") << "工具_项目列表" << 1 << none;
        QTest::newRow("专属对接") << "工具_专属对接" << 2 << none;
        QTest::newRow("公开对接") << "工具_公开对接" << 7 << none;
        QTest::newRow("资金明细") << "菜单_资金明细" << 3 << none;
        QTest::newRow("短信记录") << "菜单_短信记录" << 4 << none;
        QTest::newRow("收支统计") << "菜单_收支统计" << 5 << none;
        QTest::newRow("会员中心") << "菜单_会员中心" << 11 << none;
        // Entries such as this one open a window of their own, so the expected page is 10, the one
        // the test starts from.
        QTest::newRow("修改密码") << "菜单_修改密码" << 10 << none; // the security check opens
        QTest::newRow("修改安全问题") << "菜单_修改安全问题" << 10 << none;
        QTest::newRow("查看API账号名") << "菜单_查看API账号名" << 10 << none;
        QTest::newRow("扫码充值") << "菜单_扫码充值" << 8 << none;
        QTest::newRow("查看邀请链接") << "菜单_查看邀请链接" << 9 << none;
        QTest::newRow("设置中心") << "菜单_设置中心" << 10 << none;
        QTest::newRow("API对接文档") << "菜单_API对接文档" << 10 << none;
        QTest::newRow("提现") << "菜单_提现" << 10 << none;
        QTest::newRow("提现查询") << "菜单_提现查询" << 6 << none;
    }

    void entriesSwitchPagesOrSayTheyAreNotThereYet()
    {
        QFETCH(QString, entry);
        QFETCH(int, page);
        QFETCH(QString, status);
        FrameFixture fixture;
        MainWindow* window = fixture.open();
        window->showPage(PageHost::Page::Settings);
        action(window, entry.toUtf8().constData())->trigger();
        QCOMPARE(tabs(window)->currentIndex(), page);
        QCOMPARE(window->statusText(PageHost::StatusPart::Notice), QStringLiteral("demo01"));
        QCOMPARE(window->findChild<QStatusBar*>(QStringLiteral("状态条1"))->currentMessage(), status);
        QVERIFY(fixture.exitCodes.empty());
        QVERIFY(fixture.messages.shown().empty());
    }

    void memberEntriesOpenTheirWindowsBehindTheSecurityCheck()
    {
        FrameFixture fixture;
        MainWindow* window = fixture.open();
        const auto shown = [](const char* className) {
            QList<QWidget*> windows;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible() && widget->inherits(className)) {
                    windows << widget;
                }
            }
            return windows;
        };
        const auto visible = [&](const char* className) {
            return static_cast<int>(shown(className).size());
        };

        action(window, "菜单_API对接文档")->trigger();
        // The account API base, where the sandbox serves the documentation.
        QCOMPARE(fixture.context.desktop().opened(),
                 QStringList{QString::fromStdString(fixture.context.endpoints().accountBase)});

        action(window, "菜单_查看API账号名")->trigger();
        action(window, "菜单_提现")->trigger();
        QCOMPARE(visible("orvane::SecurityCheckWindow"), 2);
        QCOMPARE(visible("orvane::ApiAccountWindow"), 0);
        QCOMPARE(visible("orvane::WithdrawWindow"), 0);

        fixture.context.markSecurityCheckPassed();
        action(window, "菜单_查看API账号名")->trigger();
        QCOMPARE(visible("orvane::ApiAccountWindow"), 1);
        QWidget* apiAccount = shown("orvane::ApiAccountWindow").front();
        QCOMPARE(apiAccount->windowModality(), Qt::NonModal);
        QCOMPARE(control<QLineEdit>(apiAccount, "编辑框1")->text(), QStringLiteral("api01"));
        apiAccount->close();

        // The member centre's link opens it modally.
        window->showPage(PageHost::Page::Member);
        emit control<QLabel>(window, "超级链接框5")->linkActivated(QStringLiteral("#"));
        QTRY_COMPARE(visible("orvane::ApiAccountWindow"), 1);
        QCOMPARE(shown("orvane::ApiAccountWindow").front()->windowModality(), Qt::ApplicationModal);
        shown("orvane::ApiAccountWindow").front()->close();

        action(window, "菜单_提现")->trigger();
        QCOMPARE(visible("orvane::WithdrawWindow"), 1);
    }

    // 提现, 查看API账号名 (menu and link), 添加项目 and 加入对接 each keep one window: a second
    // click raises the open one; once it is closed the next click opens a new one.
    void eachWindowIsOpenOnceAndASecondClickRaisesIt()
    {
        FrameFixture fixture;
        MainWindow* window = fixture.open();
        fixture.context.markSecurityCheckPassed();
        const auto shown = [](const char* className) {
            QList<QWidget*> windows;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible() && widget->inherits(className)) {
                    windows << widget;
                }
            }
            return windows;
        };
        struct Case {
            const char* className;
            std::function<void()> click;
        };
        const auto clickButton = [window](PageHost::Page page, const char* name) {
            return [window, page, name] {
                window->showPage(page);
                QTest::mouseClick(control<QPushButton>(window, name), Qt::LeftButton);
            };
        };
        const Case cases[] = {
            {"orvane::WithdrawWindow",
             [window] {
                 action(window, "菜单_提现")->trigger();
             }},
            {"orvane::ApiAccountWindow",
             [window] {
                 action(window, "菜单_查看API账号名")->trigger();
             }},
            {"orvane::AddProjectWindow", clickButton(PageHost::Page::ProjectList, "按钮10")},
            {"orvane::JoinDockingWindow", clickButton(PageHost::Page::Docking, "按钮14")},
        };
        // The notice of the start would take the activation.
        QTRY_COMPARE(shown("orvane::NoticeWindow").size(), 1);
        shown("orvane::NoticeWindow").front()->close();
        for (const Case& item : cases) {
            item.click();
            QTRY_COMPARE(shown(item.className).size(), 1);
            QPointer<QWidget> first = shown(item.className).front();
            window->activateWindow();
            item.click();
            QTest::qWait(20);
            QCOMPARE(shown(item.className).size(), 1);
            QCOMPARE(shown(item.className).front(), first.data());
            QTRY_COMPARE(QApplication::activeWindow(), first.data());
            if (std::string(item.className) == "orvane::ApiAccountWindow") {
                window->showPage(PageHost::Page::Member);
                emit control<QLabel>(window, "超级链接框5")->linkActivated(QStringLiteral("#"));
                QCOMPARE(shown(item.className).size(), 1);
            }
            first->close();
            QTRY_VERIFY(first.isNull());
            item.click();
            QTRY_COMPARE(shown(item.className).size(), 1);
            shown(item.className).front()->close();
        }
    }

    void alwaysOnTopFollowsItsCheckMark()
    {
        FrameFixture fixture;
        MainWindow* window = fixture.open();
        QAction* onTop = action(window, "菜单_前端显示");
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        onTop->trigger();
        QVERIFY(onTop->isChecked());
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window->isVisible());
        onTop->trigger();
        QVERIFY(!onTop->isChecked());
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window->isVisible());
        // Not stored.
        QCOMPARE(fixture.storedColumn("Highest"), std::string("0"));

        // The settings box "前端置顶显示" and the menu check show the same state, either way.
        auto* settings = qobject_cast<SettingsPage*>(window->page(PageHost::Page::Settings));
        auto* box = control<QCheckBox>(settings, "选择框_置顶显示");
        QVERIFY(!box->isChecked());
        box->setChecked(true);
        QVERIFY(onTop->isChecked());
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        onTop->trigger();
        QVERIFY(!box->isChecked());
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        onTop->trigger();
        QVERIFY(box->isChecked());
    }

    void storedAlwaysOnTopStartsOnTop()
    {
        FrameFixture fixture;
        fixture.storeSettings({.alwaysOnTop = true});
        QVERIFY(fixture.context.settings().load());
        MainWindow* window = fixture.open();
        QVERIFY(action(window, "菜单_前端显示")->isChecked());
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        auto* settings = qobject_cast<SettingsPage*>(window->page(PageHost::Page::Settings));
        QVERIFY(control<QCheckBox>(settings, "选择框_置顶显示")->isChecked());
    }

    void menuEntriesNameTheTabsTheyOpen_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("tab");
        QTest::newRow("收支统计") << "菜单_收支统计"
                                  << "收支明细";
        QTest::newRow("设置中心") << "菜单_设置中心"
                                  << "系统设置";
        QTest::newRow("提现查询") << "菜单_提现查询"
                                  << "提现记录";
        QTest::newRow("扫码充值") << "菜单_扫码充值"
                                  << "扫码充值";
    }

    void menuEntriesNameTheTabsTheyOpen()
    {
        QFETCH(QString, entry);
        QFETCH(QString, tab);
        FrameFixture fixture;
        MainWindow* window = fixture.open();
        QAction* item = action(window, entry.toUtf8().constData());
        QCOMPARE(item->statusTip(), QStringLiteral("打开“%1”页").arg(tab));
        item->trigger();
        QCOMPARE(tabs(window)->tabText(tabs(window)->currentIndex()), tab);
    }

    void uptimeClockCountsHoursMinutesAndSeconds()
    {
        FrameFixture fixture;
        MainWindow* window = fixture.open();
        QVERIFY(window->statusText(PageHost::StatusPart::Uptime).isEmpty());
        fixture.clock.advance(milliseconds(1000));
        QCOMPARE(window->statusText(PageHost::StatusPart::Account), QStringLiteral("账号：demo01"));
        QCOMPARE(window->statusText(PageHost::StatusPart::Uptime), QStringLiteral("已运行：00:00:01"));
        fixture.clock.advance(milliseconds(3598 * 1000));
        QCOMPARE(window->statusText(PageHost::StatusPart::Uptime), QStringLiteral("已运行：00:59:59"));
        fixture.clock.advance(milliseconds(1000));
        QCOMPARE(window->statusText(PageHost::StatusPart::Uptime), QStringLiteral("已运行：01:00:00"));
        QCOMPARE(window->uptime().ticks(), 3600);
        // No summary came from the closed port: the account stays in part 0.
        QCOMPARE(window->statusText(PageHost::StatusPart::Notice), QStringLiteral("demo01"));
    }

    void summaryRefresherShowsBalanceAndLevel()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.started(), sandbox.error().c_str());
        FrameFixture fixture("开发用户", sandbox.endpoints());
        QVERIFY(test::logIn(fixture.context, "demo01", "demo123456"));
        MainWindow* window = fixture.open();

        // The first tick of the uptime clock starts the refresher.
        fixture.clock.advance(milliseconds(1000));
        QVERIFY(QTest::qWaitFor([&] { return !window->statusText(PageHost::StatusPart::Balance).isEmpty(); },
                                kWaitMs));
        QCOMPARE(window->statusText(PageHost::StatusPart::Notice),
                 QStringLiteral("平台公告：平台禁止做京东 淘宝 支付宝 微信 政务 等业务"));
        QCOMPARE(window->statusText(PageHost::StatusPart::Balance),
                 QStringLiteral("余额：") + fromGbk(sandbox.balance("demo01")));
        QCOMPARE(window->statusText(PageHost::StatusPart::Level), QStringLiteral("等级：VIP2"));
    }

    // 会员中心, 扫码充值 and 邀请链接 entered by a click on their tab show what their menu entries
    // show; the member centre's balance is the status bar's after each summary, and a closed
    // withdrawal window has the summary asked again at once.
    void tabsEnteredByClickShowTheirData()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.started(), sandbox.error().c_str());
        FrameFixture fixture("开发用户", sandbox.endpoints());
        QVERIFY(test::logIn(fixture.context, "demo01", "demo123456"));
        test::changeServerConfig(fixture.context, [&](ServerConfig& answer) {
            answer.rechargeNotice = toGbk(QStringLiteral("充值须知"));
        });
        MainWindow* window = fixture.open();
        QTabBar* bar = tabs(window)->tabBar();
        const auto clickTab = [&](PageHost::Page page) {
            const int index = static_cast<int>(page);
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
            QCOMPARE(tabs(window)->currentIndex(), index);
        };

        clickTab(PageHost::Page::Member);
        auto* balance = control<QLabel>(window, "标签_用户余额");
        QTRY_COMPARE(control<QLabel>(window, "标签_用户名")->text(), QStringLiteral("demo01"));
        QTRY_COMPARE(balance->text(), fromGbk(sandbox.balance("demo01")));
        clickTab(PageHost::Page::Recharge);
        QCOMPARE(control<QLabel>(window, "充值_公告")->text(), QStringLiteral("充值须知"));
        clickTab(PageHost::Page::Referral);
        QTRY_VERIFY(
            control<QLineEdit>(window, "编辑框_邀请链接")->text().startsWith(QStringLiteral("http://")));

        // No summary has come yet (the uptime clock stands); closing the withdrawal window asks.
        QCOMPARE(window->statusText(PageHost::StatusPart::Balance), QString());
        balance->setText(QStringLiteral("0.01"));
        fixture.context.markSecurityCheckPassed();
        action(window, "菜单_提现")->trigger();
        QWidget* withdraw = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->inherits("orvane::WithdrawWindow")) {
                withdraw = widget;
            }
        }
        QVERIFY(withdraw != nullptr);
        withdraw->close();
        const QString shown = fromGbk(sandbox.balance("demo01"));
        QTRY_COMPARE(window->statusText(PageHost::StatusPart::Balance), QStringLiteral("余额：") + shown);
        QCOMPARE(balance->text(), shown);
    }

    void summaryIsRefreshedEveryTwentySeconds()
    {
        std::mutex mutex;
        std::vector<std::string> answers = {"1|10.00|VIP1|a|b|0|0|0", "", "1|12.50|VIP2|a|b|0|0|1"};
        std::size_t next = 0;
        std::string lastSummary;
        // Other pages ask this server too; only the summaries follow the script.
        RecordingServer server([&](const RecordedRequest& request) {
            std::lock_guard lock(mutex);
            if (request.target().find("action=getSummary") == std::string::npos) {
                return Reply::ok("");
            }
            lastSummary = request.target();
            return Reply::ok(next < answers.size() ? answers[next++] : std::string());
        });
        FrameFixture fixture("开发用户",
                             test::endpointsAt("http://127.0.0.1:" + std::to_string(server.port())));
        MainWindow* window = fixture.open();
        const auto passes = [&] {
            std::lock_guard lock(mutex);
            return next;
        };

        fixture.clock.advance(milliseconds(1000));
        QVERIFY(fixture.clock.waitForSleepers(1));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return window->statusText(PageHost::StatusPart::Balance) == QStringLiteral("余额：10.00");
            },
            kWaitMs));
        {
            std::lock_guard lock(mutex);
            QCOMPARE(lastSummary, std::string("/api/?action=getSummary&token=token01"));
        }

        // The failed pass changes nothing.
        fixture.clock.advance(milliseconds(19999));
        QCOMPARE(passes(), std::size_t{1});
        fixture.clock.advance(milliseconds(1));
        QVERIFY(QTest::qWaitFor([&] { return passes() == 2 && fixture.clock.sleepers() == 1; }, kWaitMs));
        QTest::qWait(0);
        QCOMPARE(window->statusText(PageHost::StatusPart::Balance), QStringLiteral("余额：10.00"));
        QCOMPARE(window->statusText(PageHost::StatusPart::Level), QStringLiteral("等级：VIP1"));

        fixture.clock.advance(milliseconds(20000));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return window->statusText(PageHost::StatusPart::Balance) == QStringLiteral("余额：12.50");
            },
            kWaitMs));
        QCOMPARE(window->statusText(PageHost::StatusPart::Level), QStringLiteral("等级：VIP2"));
        // The window closes while the refresher sleeps: it ends at once.
    }

    void noticeWindowCountsDownAndCloses()
    {
        FrameFixture fixture;
        MainWindow* window = fixture.open();
        QVERIFY(QTest::qWaitFor([&] { return window->noticeWindow() != nullptr; }, kWaitMs));
        QPointer<NoticeWindow> notice = window->noticeWindow();
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->windowTitle(), QStringLiteral("公告"));
        QCOMPARE(notice->size(), QSize(720, 442));
        QCOMPARE(notice->text(), QStringLiteral("第一行\n第二行"));
        // The uptime clock and the notice's countdown show seconds: both count precise ticks.
        QCOMPARE(fixture.clock.activeTimers(TimerAccuracy::Precise), 2);
        QStringList captions;
        connect(notice, &QWidget::windowTitleChanged, this,
                [&](const QString& caption) { captions << caption; });

        fixture.clock.advance(milliseconds(1000));
        QCOMPARE(captions.last(), QStringLiteral("自动关闭时间：34 秒"));
        fixture.clock.advance(milliseconds(32000));
        QCOMPARE(captions.last(), QStringLiteral("自动关闭时间：2 秒"));
        QVERIFY(notice->isVisible());
        fixture.clock.advance(milliseconds(1000));
        QCOMPARE(captions.last(), QStringLiteral("自动关闭时间：1 秒"));
        QVERIFY(!notice || !notice->isVisible());
        QCOMPARE(captions.size(), 34);
    }

    void escapeClosesTheNotice()
    {
        FrameFixture fixture;
        MainWindow* window = fixture.open();
        QVERIFY(QTest::qWaitFor([&] { return window->noticeWindow() != nullptr; }, kWaitMs));
        QPointer<NoticeWindow> notice = window->noticeWindow();
        notice->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(notice));
        QTest::keyClick(notice, Qt::Key_Escape);
        QVERIFY(!notice || !notice->isVisible());
        QVERIFY(window->isVisible());
    }

    void loadingWindowOpensOnceAndClosesOnFirstOff()
    {
        FrameFixture fixture;
        MainWindow* window = fixture.open();
        window->setLoading(true);
        QPointer<LoadingWindow> loading = window->loadingWindow();
        QVERIFY(loading && loading->isVisible());
        QCOMPARE(loading->size(), QSize(208, 48));
        QVERIFY(loading->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(loading->findChild<QLabel*>()->text() == QStringLiteral("加载中，请稍后..."));
        // A second request while the window is open must reuse it. Requests are not counted
        // either: the one setLoading(false) further down closes it despite the two calls that
        // switched it on.
        window->setLoading(true);
        QCOMPARE(window->loadingWindow(), loading.data());

        // Its timer runs the hidden bar up to 100 and the window stays.
        fixture.clock.advance(milliseconds(500 * 120));
        QCOMPARE(loading->progress(), 100);
        QVERIFY(loading->isVisible());

        window->setLoading(false);
        // Accepts both a deleted and a merely hidden window; what counts is that the user no
        // longer sees it and that loadingWindow() returns null.
        QVERIFY(!loading || !loading->isVisible());
        QVERIFY(window->loadingWindow() == nullptr);
        // Switching off twice must do nothing, and a later request has to open a window again.
        window->setLoading(false);
        window->setLoading(true);
        QVERIFY(window->loadingWindow() != nullptr && window->loadingWindow()->isVisible());
    }

    void closingAsksFirst_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK ends the client") << true;
        QTest::newRow("Cancel keeps the window") << false;
    }

    void closingAsksFirst()
    {
        QFETCH(bool, confirm);
        FrameFixture fixture;
        MainWindow* window = fixture.open();
        // The answer has to be set before close() is called, because the question is asked and
        // answered within that call.
        fixture.messages.setNextAnswer(confirm ? MessageAnswer::Ok : MessageAnswer::Cancel);
        // QWidget::close() returns false when the close event is ignored, which is how a cancelled
        // exit shows.
        QCOMPARE(window->close(), confirm);
        QCOMPARE(fixture.messages.last().text, QStringLiteral("确认退出Orvane用户端？"));
        QCOMPARE(fixture.messages.last().buttons, MessageButtons::OkCancel);
        QCOMPARE(fixture.exitCodes, confirm ? std::vector<int>{0} : std::vector<int>{});
        // The window is looked at only after a cancel; once confirmed, it is closed and due for
        // deletion.
        if (!confirm) {
            QVERIFY(window->isVisible());
        }
    }

    void closeEntryEndsWithoutAsking()
    {
        FrameFixture fixture;
        MainWindow* window = fixture.open();
        // This entry shares the exit code 0 with a confirmed close but must not raise the
        // question, so no message box may be recorded.
        action(window, "菜单_关闭软件")->trigger();
        QCOMPARE(fixture.exitCodes, std::vector<int>{0});
        QVERIFY(fixture.messages.shown().empty());
    }

    void logOutSwitchesAutoLoginOffAndRestarts_data()
    {
        QTest::addColumn<bool>("startedFromItsFolder");
        QTest::newRow("started from its folder") << true;
        QTest::newRow("started from elsewhere") << false;
    }

    void logOutSwitchesAutoLoginOffAndRestarts()
    {
        QFETCH(bool, startedFromItsFolder);
        FrameFixture fixture;
        SettingsUpdate automatic;
        automatic.autoLogin = true;
        fixture.store.saveSettings(automatic);
        std::ofstream(fixture.path("orvane")) << "executable";
        if (!startedFromItsFolder) {
            test::changeProcess(fixture.context, [&](ProcessControl& process) {
                process.workingDirectory = fixture.path("elsewhere");
            });
        }
        MainWindow* window = fixture.open();
        action(window, "菜单_注销账号")->trigger();

        QCOMPARE(fixture.storedColumn("automatic"), std::string("0"));
        if (!startedFromItsFolder) {
            QVERIFY(fixture.startedScripts.empty());
            QVERIFY(fixture.exitCodes.empty());
            return;
        }
        QCOMPARE(fixture.startedScripts.size(), std::size_t{1});
        QCOMPARE(fixture.startedScripts[0].script.filename().string(), std::string("Restart.sh"));
        QCOMPARE(fixture.exitCodes, std::vector<int>{0});
    }

    void firstStartShowsTheTemplatePreferences()
    {
        FrameFixture fixture;
        MainWindow* window = fixture.open();
        window->showPage(PageHost::Page::Settings); // built when first shown
        QCOMPARE(control<QLineEdit>(window, "编辑框_余额刷新")->text(), QStringLiteral("15"));
        QCOMPARE(control<QLineEdit>(window, "编辑框_短信间隔")->text(), QStringLiteral("8"));
        QCOMPARE(control<QLineEdit>(window, "编辑框_短信超时")->text(), QStringLiteral("10"));
        QCOMPARE(control<QLineEdit>(window, "编辑框12")->text(), QStringLiteral("4"));
        QCOMPARE(control<QLineEdit>(window, "编辑框13")->text(), QStringLiteral("9"));
        QVERIFY(control<QCheckBox>(window, "选择框_复制手机号")->isChecked());
        QVERIFY(control<QCheckBox>(window, "选择框_点击复制")->isChecked());
        QVERIFY(control<QCheckBox>(window, "选择框_复制验证码")->isChecked());
        QVERIFY(!control<QCheckBox>(window, "选择框_播放声音")->isChecked());
        QVERIFY(!control<QCheckBox>(window, "选择框_置顶显示")->isChecked());
        for (const char* label :
             {"标签_短信间隔", "标签_短信超时", "标签_余额刷新", "标签_最短位数", "标签_最长位数"}) {
            QVERIFY2(control<QLabel>(window, label)->buddy() != nullptr, label);
        }
        QVERIFY(window->findChild<QWidget*>(QStringLiteral("规则编辑器容器")) != nullptr);
    }

    void withoutAPreferencesRowTheFormKeepsItsTexts()
    {
        FrameFixture fixture;
        // A row narrower than the file's columns cannot be read.
        QVERIFY(fixture.store.execute("drop table user_info"));
        QVERIFY(fixture.store.execute("create table user_info (id integer)"));
        QVERIFY(fixture.store.execute("insert into user_info values (1)"));
        QVERIFY(!fixture.context.settings().load());
        MainWindow* window = fixture.open();
        window->showPage(PageHost::Page::Settings);
        QCOMPARE(control<QLineEdit>(window, "编辑框_余额刷新")->text(), QStringLiteral("15"));
        QCOMPARE(control<QLineEdit>(window, "编辑框_短信间隔")->text(), QStringLiteral("8"));
        QCOMPARE(control<QLineEdit>(window, "编辑框_短信超时")->text(), QStringLiteral("5"));
        QVERIFY(!control<QCheckBox>(window, "选择框_复制验证码")->isChecked());
    }

    void savingStoresThePreferences()
    {
        // Boxes without a whole number in range are refused (SettingsPage_qtest).
        FrameFixture fixture;
        {
            MainWindow* window = fixture.open();
            window->showPage(PageHost::Page::Settings);
            control<QCheckBox>(window, "选择框_复制验证码")->setChecked(false);
            control<QCheckBox>(window, "选择框_播放声音")->setChecked(true);
            control<QLineEdit>(window, "编辑框_短信间隔")->setText(QStringLiteral("12"));
            control<QLineEdit>(window, "编辑框_短信超时")->setText(QStringLiteral("25"));
            control<QLineEdit>(window, "编辑框_余额刷新")->setText(QStringLiteral("30"));
            QTest::mouseClick(control<QPushButton>(window, "按钮23"), Qt::LeftButton);
            QCOMPARE(fixture.messages.last().text, QStringLiteral("保存成功"));
            QCOMPARE(fixture.messages.last().icon, MessageIcon::Information);
        }
        const Settings stored = *fixture.store.loadSettings();
        QCOMPARE(fixture.storedColumn("copy_code"), std::string("0"));
        QCOMPARE(fixture.storedColumn("playsound"), std::string("1"));
        QCOMPARE(fixture.storedColumn("copy_mobile"), std::string("1"));
        QCOMPARE(fixture.storedColumn("Highest"), std::string("0"));
        QCOMPARE(fixture.storedColumn("interval"), std::string("12"));
        QCOMPARE(fixture.storedColumn("overtime"), std::string("25"));
        QCOMPARE(fixture.storedColumn("Refresh"), std::string("30"));
        QVERIFY(!stored.copyCode);
        QVERIFY(stored.playSound);

        // The next start reads them back.
        ClientFixture::deleteWindows();
        QVERIFY(fixture.context.settings().load());
        MainWindow* next = fixture.open();
        next->showPage(PageHost::Page::Settings);
        QCOMPARE(control<QLineEdit>(next, "编辑框_短信间隔")->text(), QStringLiteral("12"));
        QCOMPARE(control<QLineEdit>(next, "编辑框_短信超时")->text(), QStringLiteral("25"));
        QCOMPARE(control<QLineEdit>(next, "编辑框_余额刷新")->text(), QStringLiteral("30"));
        QVERIFY(!control<QCheckBox>(next, "选择框_复制验证码")->isChecked());
        QVERIFY(control<QCheckBox>(next, "选择框_播放声音")->isChecked());
    }
};

// Supplies main() with an application object, which widgets need before they can be created. The
// .moc include after it is required because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(MainWindowTest)
#include "MainWindow_qtest.moc"
