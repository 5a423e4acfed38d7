// The exclusive-docking tab and its windows against the running sandbox: joining steers the
// numbers the account gets until the docking is paused, refusals keep the join window open, a
// remark lands on its docking after a reload, lookup, release of a docking's numbers, delete with
// its question, the take-card flag, and a server that is down.
#include "dockings/ui/DockingPage.h"

#include <QAccessible>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTest>

#include "dockings/DockingRequests.h"
#include "dockings/ui/DockingLookupWindow.h"
#include "dockings/ui/DockingRemarkWindow.h"
#include "dockings/ui/JoinDockingWindow.h"
#include "gui/GbkText.h"
#include "protocol/StartupRequests.h"
#include "support/SandboxProcess.h"
#include "support/gui/ClientFixture.h"
#include "support/gui/ListView.h"

#include <memory>

using namespace orvane;
using orvane::support::SandboxProcess;
using orvane::test::cellText;
using orvane::test::child;
using orvane::test::kWaitMs;
using orvane::test::rowCount;

namespace {

// These indexes follow the header order that the first test checks: the code is the first column,
// the state the sixth and the remark the eighth.
enum Column { CodeColumn = 0, StateColumn = 5, RemarkColumn = 7 };

} // namespace

class DockingPageTest : public QObject {
    Q_OBJECT

private:
    // The page uses the fixture and the fixture uses the sandbox, so the declaration order
    // matters: members are destroyed in reverse, the same order cleanup() follows.
    std::unique_ptr<SandboxProcess> sandbox_;
    std::unique_ptr<test::PageFixture> fixture_;
    std::unique_ptr<DockingPage> page_;

    // The accessors look the widget up on each call and cache no pointer, because init() replaces
    // the page between tests.
    QTableView* list() const { return child<QTableView>(page_.get(), "超级列表框3"); }
    QPushButton* button(const char* name) const { return child<QPushButton>(page_.get(), name); }
    QCheckBox* takeCardBox() const { return child<QCheckBox>(page_.get(), "选择框_缺卡暂停"); }
    QMenu* menu() const { return child<QMenu>(page_.get(), "专属对接"); }
    QString cell(int row, int column) const { return cellText(list(), row, column); }

    // Returns null when no entry has exactly this text. The callers use the result directly, so
    // the text must match the menu letter for letter.
    QAction* menuEntry(const QString& text) const
    {
        for (QAction* action : menu()->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    }

    // Gives the first row with this code, or -1 when the list lacks it. Rows move when dockings
    // are deleted, so tests ask again after a reload.
    int rowOf(const QString& code) const
    {
        for (int row = 0; row < rowCount(list()); ++row) {
            if (cell(row, CodeColumn) == code) {
                return row;
            }
        }
        return -1;
    }

    bool reload() const
    {
        QTest::mouseClick(button("按钮15"), Qt::LeftButton);
        return fixture_->finish(button("按钮15"));
    }

    // For a code that is not listed the row is -1, and the view leaves its selection as it was.
    void select(const QString& code) const { list()->selectRow(rowOf(code)); }

    // Opens the join window, enters the code and presses "加入"; the question gets answer.
    QPointer<JoinDockingWindow> join(const QString& code, MessageAnswer answer = MessageAnswer::Ok) const
    {
        QTest::mouseClick(button("按钮14"), Qt::LeftButton);
        QPointer<JoinDockingWindow> window = test::topLevel<JoinDockingWindow>();
        if (window) {
            child<QLineEdit>(window, "编辑框1")->setText(code);
            // The answer has to be queued before the click, because the click is what can bring up
            // the question.
            fixture_->messages.setNextAnswer(answer);
            QTest::mouseClick(child<QPushButton>(window, "按钮1"), Qt::LeftButton);
        }
        // The QPointer turns null once the window is destroyed. Callers use that to tell an
        // accepted join, which closes the window, from a refused one, which leaves it open.
        return window;
    }

    // Waits for three things in order: the join window is gone, the list's reload has finished,
    // and the new code has a row. A refused join leaves the window open, so the first wait runs
    // out and the result is false.
    bool joinAndReload(const QString& code) const
    {
        QPointer<JoinDockingWindow> window = join(code);
        return window && QTest::qWaitFor([&] { return window.isNull(); }, kWaitMs) &&
               fixture_->finish(button("按钮15")) && rowOf(code) >= 0;
    }

    // A number of the project as the receive tab obtains it: "1|<phone>|..." on success.
    struct TakenNumber {
        bool hasNumber = false;
        // Holds the number on success and otherwise the whole answer, so that a failed QVERIFY2
        // can print what the server said.
        std::string numberOrMessage;
    };
    TakenNumber takeNumber(const char* projectId) const
    {
        const std::string answer = fixture_->context.client().action(
            RequestKind::Changing, "getPhone", {{"sid", projectId}, tokenSlot(), {"qx", "1"}});
        const std::vector<std::string> fields = splitText(answer, "|");
        if (fields.size() >= 2 && fields[0] == "1") {
            return {true, fields[1]};
        }
        return {false, answer};
    }

    // Selects the row first, then sends the event to the viewport, since visualRect() gives
    // viewport coordinates. sendEvent() returns after delivery, so the menu's visibility can be
    // read at once; the menu is then hidden and callers trigger its entries directly.
    bool rightClick(const QString& code) const
    {
        select(code);
        const QPoint where = list()->visualRect(list()->model()->index(rowOf(code), 1)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, where, list()->viewport()->mapToGlobal(where));
        QApplication::sendEvent(list()->viewport(), &event);
        const bool shown = menu()->isVisible();
        menu()->hide();
        return shown;
    }

    // The fixture comes first because the page is built from its context and host. The fixed width
    // leaves room for all columns: their widths add up to 800 of the 1000 pixels, so rightClick()
    // finds its cell in view.
    void open(const ApiEndpoints& endpoints, const PlatformConfig& platform)
    {
        fixture_ = std::make_unique<test::PageFixture>(endpoints, platform);
        page_ = std::make_unique<DockingPage>(fixture_->context, fixture_->host);
        page_->resize(1000, 500);
        page_->show();
    }

private slots:
    // The sandbox must be running before its endpoints are read. If a check fails here, Qt Test
    // does not run the test function itself.
    void init()
    {
        sandbox_ = std::make_unique<SandboxProcess>();
        QVERIFY2(sandbox_->started(), sandbox_->error().c_str());
        open(sandbox_->endpoints(), sandbox_->platform());
        QVERIFY(fixture_->logIn("demo01", "demo123456"));
    }

    // Tears down in the reverse order of init(): the page before the context it was built from,
    // and the server last.
    void cleanup()
    {
        page_.reset();
        fixture_.reset();
        sandbox_.reset();
    }

    void joinedDockingGivesItsDealersNumbersUntilPaused()
    {
        QCOMPARE(test::columnLayout(list()),
                 (QStringList{"对接码 100", "对接项目 150", "项目价 60", "卡商价 60", "卡商供卡状态 150",
                              "状态 60", "对接状态 80", "备注 140"}));
        QVERIFY(joinAndReload(QStringLiteral("1005-EXC003")));
        QCOMPARE(fixture_->shownTexts().first(),
                 QStringLiteral("如果当前你只需要该对接，那么系统将自动将该项目以前对接进行暂停！\n\n"
                                "如果不暂停，将有可能获取到以前对接手机号！\n\n"
                                "如果不暂停，以前对接无手机，将会出现 没有手机号！"));
        QCOMPARE(fixture_->shownTexts().last(), QStringLiteral("恭喜加入专属对接成功"));
        QCOMPARE(fixture_->host.loadingShown, 1);
        const int row = rowOf(QStringLiteral("1005-EXC003"));
        QCOMPARE(cell(row, 1), QStringLiteral("[1005]GameHub"));
        QCOMPARE(cell(row, StateColumn), QStringLiteral("已对接"));
        QVERIFY(!button("按钮13")->isEnabled());

        const TakenNumber dealer = takeNumber("1005");
        QVERIFY2(dealer.hasNumber, dealer.numberOrMessage.c_str());
        QCOMPARE(findDockingOfNumber(fixture_->context.client(), dealer.numberOrMessage).value,
                 std::optional<std::string>("1005-EXC003"));

        select(QStringLiteral("1005-EXC003"));
        QCOMPARE(button("按钮13")->text(), QStringLiteral("暂停对接"));
        QTest::mouseClick(button("按钮13"), Qt::LeftButton);
        QVERIFY(fixture_->finish(button("按钮13")));
        QCOMPARE(cell(row, StateColumn), QStringLiteral("已暂停"));
        QCOMPARE(button("按钮13")->text(), QStringLiteral("恢复对接"));
        const TakenNumber platform = takeNumber("1005");
        QVERIFY2(platform.hasNumber, platform.numberOrMessage.c_str());
        QCOMPARE(findDockingOfNumber(fixture_->context.client(), platform.numberOrMessage).value,
                 std::nullopt);

        QTest::mouseClick(button("按钮13"), Qt::LeftButton);
        QVERIFY(fixture_->finish(button("按钮13")));
        QCOMPARE(cell(row, StateColumn), QStringLiteral("已对接"));
        QCOMPARE(button("按钮13")->text(), QStringLiteral("暂停对接"));
        QVERIFY(reload());
        QCOMPARE(cell(rowOf(QStringLiteral("1005-EXC003")), StateColumn), QStringLiteral("已对接"));
    }

    // Both codes share the prefix 1001. Answering the question with Ok pauses the whole prefix
    // after the second join and then switches the new docking back on, so only the earlier one
    // ends up paused.
    void joiningWithPauseLeavesEarlierDockingsPaused()
    {
        QVERIFY(joinAndReload(QStringLiteral("1001-EXA001")));
        QVERIFY(joinAndReload(QStringLiteral("1001-EXB004")));
        QCOMPARE(cell(rowOf(QStringLiteral("1001-EXA001")), StateColumn), QStringLiteral("已暂停"));
        QCOMPARE(cell(rowOf(QStringLiteral("1001-EXB004")), StateColumn), QStringLiteral("已对接"));
    }

    void refusedJoinsKeepTheWindowOpen()
    {
        QPointer<JoinDockingWindow> window = join(QString());
        QVERIFY(window);
        // An empty code is refused before the question is asked, so this is the single message and
        // there is no request to wait for.
        QCOMPARE(fixture_->shownTexts(), QStringList{"请输入专属对接 的 对接码！"});

        fixture_->messages.clear();
        window = join(QStringLiteral("1005-NOSUCH"));
        QVERIFY(fixture_->finish(child<QPushButton>(window, "按钮1")));
        QVERIFY(window && window->isVisible());
        QCOMPARE(fixture_->shownTexts().last(), QStringLiteral("对接码不存在，或者作者已经删除了！"));
        window->close();

        QVERIFY(joinAndReload(QStringLiteral("1005-EXC003")));
        // Cancel declines only the pausing of earlier dockings. The join is still sent, which is
        // why the server can refuse it as a duplicate.
        window = join(QStringLiteral("1005-EXC003"), MessageAnswer::Cancel);
        QVERIFY(fixture_->finish(child<QPushButton>(window, "按钮1")));
        QCOMPARE(fixture_->shownTexts().last(), QStringLiteral("你已经添加了该专属对接，无需再次添加！"));
        QVERIFY(window);
    }

    void remarkLandsOnItsDockingAfterAReload()
    {
        QVERIFY(joinAndReload(QStringLiteral("1001-EXA001")));
        QVERIFY(joinAndReload(QStringLiteral("1003-EXB002")));
        QVERIFY(rightClick(QStringLiteral("1003-EXB002")));
        menuEntry(QStringLiteral("修改备注"))->trigger();
        QPointer<DockingRemarkWindow> window = test::topLevel<DockingRemarkWindow>();
        QVERIFY(window);
        QCOMPARE(child<QLineEdit>(window, "编辑框2")->text(), QStringLiteral("1003-EXB002"));
        QCOMPARE(child<QLineEdit>(window, "编辑框3")->text(), QStringLiteral("1"));

        // Meanwhile the first docking goes and the list is reloaded: the row moves up.
        QVERIFY(deleteDocking(fixture_->context.client(), "1001-EXA001").succeeded());
        QVERIFY(reload());
        QCOMPARE(rowOf(QStringLiteral("1003-EXB002")), 0);

        child<QLineEdit>(window, "编辑框1")->setText(QStringLiteral("卡商微信 abc&x=1"));
        QTest::mouseClick(child<QPushButton>(window, "按钮1"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return window.isNull(); }, kWaitMs));
        QCOMPARE(fixture_->shownTexts().last(), QStringLiteral("修改成功"));
        QCOMPARE(cell(0, RemarkColumn), QStringLiteral("卡商微信 abc&x=1"));
        QVERIFY(reload());
        QCOMPARE(cell(0, RemarkColumn), QStringLiteral("卡商微信 abc&x=1"));
    }

    void lookupSelectsTheDockingOfANumber()
    {
        QVERIFY(joinAndReload(QStringLiteral("1001-EXA001")));
        QVERIFY(joinAndReload(QStringLiteral("1005-EXC003")));
        const TakenNumber dealer = takeNumber("1005");
        QVERIFY(dealer.hasNumber);

        struct Case {
            QString phone;
            QString message;
        };
        for (const Case& c : {Case{QString(), "请输入你获取到的手机号"},
                              Case{fromGbk(dealer.numberOrMessage), "查询到你的对接码为：1005-EXC003"},
                              Case{QStringLiteral("13900000000"), "未查询到"}}) {
            list()->clearSelection();
            QTest::mouseClick(button("按钮16"), Qt::LeftButton);
            QPointer<DockingLookupWindow> window = test::topLevel<DockingLookupWindow>();
            QVERIFY(window);
            QVERIFY(window->isModal());
            child<QLineEdit>(window, "编辑框1")->setText(c.phone);
            QTest::mouseClick(child<QPushButton>(window, "按钮1"), Qt::LeftButton);
            if (c.phone.isEmpty()) {
                QCOMPARE(fixture_->shownTexts().last(), c.message);
                window->close();
                continue;
            }
            if (c.message == QStringLiteral("未查询到")) {
                // The window stays open with the number, to be corrected.
                QVERIFY(fixture_->finish(child<QPushButton>(window, "按钮1")));
                QCOMPARE(fixture_->shownTexts().last(), c.message);
                QVERIFY(window && window->isVisible());
                QCOMPARE(child<QLineEdit>(window, "编辑框1")->text(), c.phone);
                window->close();
                continue;
            }
            QVERIFY(QTest::qWaitFor([&] { return window.isNull(); }, kWaitMs));
            QCOMPARE(fixture_->shownTexts().last(), c.message);
        }
        // An unknown number selects nothing.
        QCOMPARE(list()->selectionModel()->selectedRows().size(), 0);
    }

    // The docking looked up was joined second, so its row is found by the lookup and not merely by
    // being first. The delete button being enabled shows that the page treats the row as selected.
    void lookupSelectsTheRow()
    {
        QVERIFY(joinAndReload(QStringLiteral("1001-EXA001")));
        QVERIFY(joinAndReload(QStringLiteral("1005-EXC003")));
        const TakenNumber dealer = takeNumber("1005");
        QVERIFY(dealer.hasNumber);
        QTest::mouseClick(button("按钮16"), Qt::LeftButton);
        QPointer<DockingLookupWindow> window = test::topLevel<DockingLookupWindow>();
        child<QLineEdit>(window, "编辑框1")->setText(fromGbk(dealer.numberOrMessage));
        QTest::mouseClick(child<QPushButton>(window, "按钮1"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return window.isNull(); }, kWaitMs));
        QCOMPARE(list()->currentIndex().row(), rowOf(QStringLiteral("1005-EXC003")));
        QVERIFY(button("按钮12")->isEnabled());
    }

    void menuFollowsTheRowAndReleasesADockingsNumbers()
    {
        QVERIFY(joinAndReload(QStringLiteral("1005-EXC003")));
        QStringList entries;
        for (QAction* action : menu()->actions()) {
            entries << action->text();
        }
        QCOMPARE(entries, (QStringList{"复制对接码", "暂停对接", "恢复对接", "删除对接", "加入对接",
                                       "对接统计", "刷新更新", "修改备注", "释放该专属对接所有号码"}));
        QVERIFY(rightClick(QStringLiteral("1005-EXC003")));
        QVERIFY(menuEntry(QStringLiteral("暂停对接"))->isVisible());
        QVERIFY(!menuEntry(QStringLiteral("恢复对接"))->isVisible());

        menuEntry(QStringLiteral("复制对接码"))->trigger();
        QCOMPARE(fixture_->clipboard.text(), QStringLiteral("1005-EXC003"));
        QCOMPARE(fixture_->shownTexts().last(), QStringLiteral("复制成功，快捷键CTLR+V即可粘贴出来！"));

        const TakenNumber first = takeNumber("1005");
        const TakenNumber second = takeNumber("1005");
        QVERIFY(first.hasNumber && second.hasNumber);
        fixture_->messages.setNextAnswer(MessageAnswer::Cancel);
        menuEntry(QStringLiteral("释放该专属对接所有号码"))->trigger();
        QCOMPARE(fixture_->messages.last().title, QStringLiteral("警告"));
        menuEntry(QStringLiteral("释放该专属对接所有号码"))->trigger();
        QVERIFY(QTest::qWaitFor(
            [&] { return fixture_->shownTexts().last().contains(QStringLiteral("释放成功")); }, kWaitMs));
        QCOMPARE(fixture_->shownTexts().last(), QStringLiteral("释放成功，共释放2个号码"));

        menuEntry(QStringLiteral("暂停对接"))->trigger();
        QVERIFY(fixture_->finish(button("按钮13")));
        QVERIFY(rightClick(QStringLiteral("1005-EXC003")));
        QVERIFY(!menuEntry(QStringLiteral("暂停对接"))->isVisible());
        QVERIFY(menuEntry(QStringLiteral("恢复对接"))->isVisible());
    }

    // Cancel must leave the row in place. After consent the row goes, the delete button loses its
    // row, and a reload confirms that the server deleted the docking too.
    void deleteAsksFirst()
    {
        QVERIFY(joinAndReload(QStringLiteral("1005-EXC003")));
        select(QStringLiteral("1005-EXC003"));
        fixture_->messages.setNextAnswer(MessageAnswer::Cancel);
        QTest::mouseClick(button("按钮12"), Qt::LeftButton);
        QCOMPARE(fixture_->messages.last().text, QStringLiteral("你确认要删除？"));
        QCOMPARE(fixture_->messages.last().title, QStringLiteral("警告"));
        QVERIFY(rowOf(QStringLiteral("1005-EXC003")) >= 0);

        QTest::mouseClick(button("按钮12"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return rowOf(QStringLiteral("1005-EXC003")) < 0; }, kWaitMs));
        QVERIFY(!button("按钮12")->isEnabled());
        QVERIFY(reload());
        QCOMPARE(rowOf(QStringLiteral("1005-EXC003")), -1);
    }

    // The box shows the account's own flag, whatever the settings file says; the user's change
    // (mouse, keyboard or an assistive tool) is sent and stored once the platform took it.
    void takeCardFlagIsSentWhenTheUserChangesIt()
    {
        Settings stored;
        stored.takeCard = true;
        page_->applySettings(stored);
        QVERIFY(!takeCardBox()->isChecked());
        const PlatformClient client = fixture_->context.client();
        QCOMPARE(requestSummary(client)->takeCard, false);
        const auto settled = [this](const std::string& storedFlag) {
            const bool done = QTest::qWaitFor(
                [&] {
                    return takeCardBox()->isEnabled() && fixture_->storedColumn("takeCard") == storedFlag;
                },
                kWaitMs);
            return done;
        };

        takeCardBox()->setFocus();
        QTest::keyClick(takeCardBox(), Qt::Key_Space); // ticks
        QVERIFY(settled("1"));
        QCOMPARE(requestSummary(client)->takeCard, true);

        // A screen reader's toggle action, which is no click.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(takeCardBox());
        QVERIFY(accessible != nullptr && accessible->actionInterface() != nullptr);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction()); // unticks
        QVERIFY(!takeCardBox()->isChecked());
        QVERIFY(settled("0"));
        QCOMPARE(requestSummary(client)->takeCard, false);

        QTest::mouseClick(takeCardBox(), Qt::LeftButton); // ticks
        QVERIFY(settled("1"));
        QCOMPARE(requestSummary(client)->takeCard, true);
        QVERIFY(fixture_->messages.shown().empty());

        // A refused change puts the box back, says so and stores nothing.
        test::changeLogin(fixture_->context, [&](LoginState& login) { login.password = "wrong"; });
        QTest::mouseClick(takeCardBox(), Qt::LeftButton);
        QVERIFY(settled("1"));
        QCOMPARE(fixture_->shownTexts(), QStringList{"对接为空平台取号设置失败，请稍后重试"});
        QVERIFY(takeCardBox()->isChecked());
        QCOMPARE(fixture_->storedColumn("takeCard"), std::string("1"));
        QCOMPARE(requestSummary(client)->takeCard, true);
        test::changeLogin(fixture_->context, [&](LoginState& login) { login.password = "demo123456"; });

        // The summary ticks the box but never unticks it, and sends nothing.
        QTest::mouseClick(takeCardBox(), Qt::LeftButton);
        QVERIFY(settled("0"));
        AccountSummary summary;
        summary.takeCard = false;
        page_->summaryArrived(summary);
        QVERIFY(!takeCardBox()->isChecked());
        summary.takeCard = true;
        page_->summaryArrived(summary);
        QVERIFY(takeCardBox()->isChecked());
        QTest::qWait(50);
        QCOMPARE(requestSummary(client)->takeCard, false);
        QCOMPARE(fixture_->storedColumn("takeCard"), std::string("0"));
    }

    // The docking is joined while the server still runs, so there is a row to act on afterwards.
    // Each action must report its failure and leave the list as it was.
    void aServerThatIsDownIsReported()
    {
        QVERIFY(joinAndReload(QStringLiteral("1005-EXC003")));
        select(QStringLiteral("1005-EXC003"));
        sandbox_->stop();
        QTest::mouseClick(button("按钮15"), Qt::LeftButton);
        QVERIFY(fixture_->finish(button("按钮15")));
        QCOMPARE(fixture_->shownTexts().last(), QStringLiteral("网络连接失败，请检查网络后重试"));
        // A failed reload keeps the old rows and does not empty the list.
        QCOMPARE(rowOf(QStringLiteral("1005-EXC003")), 0);
        select(QStringLiteral("1005-EXC003"));
        QTest::mouseClick(button("按钮13"), Qt::LeftButton);
        QVERIFY(fixture_->finish(button("按钮13")));
        QCOMPARE(fixture_->shownTexts().last(),
                 QStringLiteral("服务器响应超时！可能你收藏项目超过服务器储存！"));
        // The state text may change only after the server agreed, so it still shows the docking as
        // joined.
        QCOMPARE(cell(0, StateColumn), QStringLiteral("已对接"));

        QVERIFY(rightClick(QStringLiteral("1005-EXC003")));
        menuEntry(QStringLiteral("释放该专属对接所有号码"))->trigger();
        // The message before this one was the timeout text, so the condition cannot be true before
        // the release has reported its own failure.
        QVERIFY(QTest::qWaitFor(
            [&] { return fixture_->shownTexts().last() == QStringLiteral("网络连接失败，请检查网络后重试"); },
            kWaitMs));

        QPointer<JoinDockingWindow> window = join(QStringLiteral("1001-EXA001"));
        QVERIFY(fixture_->finish(child<QPushButton>(window, "按钮1")));
        QCOMPARE(fixture_->shownTexts().last(),
                 QStringLiteral("服务器响应超时！可能你收藏项目超过服务器储存！"));
        // A join that fails on the network keeps the window open, just as a refusal does.
        QVERIFY(window);
    }
};

QTEST_MAIN(DockingPageTest)
#include "DockingPage_qtest.moc"
