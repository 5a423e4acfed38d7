// The public-docking tab and the request window against the running sandbox: paging with the
// hidden page box, the project filter, joining the selected docking, the markup rule and user
// price, the project search and a docking request, and a server that is down.
#include "dockings/ui/PublicDockingPage.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTest>

#include "../sandbox/SandboxControl.h"
#include "dockings/DockingRequests.h"
#include "dockings/ui/PublicDockingRequestWindow.h"
#include "gui/GbkText.h"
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

class PublicDockingPageTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SandboxProcess> sandbox_;
    std::unique_ptr<test::PageFixture> fixture_;
    std::unique_ptr<PublicDockingPage> page_;
    // Counts the page's dockingJoined signals, to tell one join from two and a refused join from a
    // successful one.
    int joined_ = 0;

    QTableView* list() const { return child<QTableView>(page_.get(), "超级列表框8"); }
    QPushButton* button(const char* name) const { return child<QPushButton>(page_.get(), name); }
    QLineEdit* pageBox() const { return child<QLineEdit>(page_.get(), "公开对接_页数"); }
    QLabel* label(const char* name) const { return child<QLabel>(page_.get(), name); }
    QString cell(int row, int column) const { return cellText(list(), row, column); }

    bool query() const
    {
        QTest::mouseClick(button("公开对接_查询"), Qt::LeftButton);
        return fixture_->finish(button("公开对接_查询"));
    }

    // The paging labels start the same query as the button, so the wait is on the query button
    // here too. It also returns when the click sent nothing, as with the first click in
    // pagingStepsBackFromAnEmptyPage.
    bool clickPaging(const char* name) const
    {
        QTest::mouseClick(label(name), Qt::LeftButton);
        return fixture_->finish(button("公开对接_查询"));
    }

    QStringList codes() const
    {
        QStringList all;
        for (int row = 0; row < rowCount(list()); ++row) {
            // Column 2 holds the docking code, as the column layout checked in the paging test
            // shows.
            all << cell(row, 2);
        }
        return all;
    }

    // Returns null when no window opened or the wait for its button ran out. A window that is
    // returned only means the fetch of the rule has ended: withoutARuleNothingIsSent gets one with
    // the sandbox stopped and no rule.
    PublicDockingRequestWindow* openRequestWindow() const
    {
        QTest::mouseClick(button("按钮2"), Qt::LeftButton);
        auto* window = test::topLevel<PublicDockingRequestWindow>();
        // The markup rule has arrived when "确认申请" is enabled again.
        if (window != nullptr && !fixture_->finish(child<QPushButton>(window, "按钮1"))) {
            return nullptr;
        }
        return window;
    }

private slots:
    void init()
    {
        sandbox_ = std::make_unique<SandboxProcess>();
        QVERIFY2(sandbox_->started(), sandbox_->error().c_str());
        fixture_ = std::make_unique<test::PageFixture>(sandbox_->endpoints(), sandbox_->platform());
        QVERIFY(fixture_->logIn("demo01", "demo123456"));
        page_ = std::make_unique<PublicDockingPage>(fixture_->context, fixture_->host);
        connect(page_.get(), &PublicDockingPage::dockingJoined, this, [this] { ++joined_; });
        // The test object lives through all the slots, so the count of an earlier test has to be
        // cleared by hand.
        joined_ = 0;
        page_->resize(1000, 500);
        // Shown for real, since the tests click on its children and check which of them are
        // visible.
        page_->show();
    }

    void cleanup()
    {
        // Taken down in the reverse order of init: the page was built from the fixture's context
        // and host, and the fixture from the sandbox's endpoints.
        page_.reset();
        fixture_.reset();
        sandbox_.reset();
    }

    void pagingStepsBackFromAnEmptyPage()
    {
        // Each entry is a column's title followed by its width.
        QCOMPARE(test::columnLayout(list()), (QStringList{"项目ID 70", "项目名称 210", "对接码 100",
                                                          "单价 70", "卡商供卡状态 170", "创建时间 180"}));
        // init has already shown the page, so the box is invisible because it is hidden itself and
        // not because its parent was never shown.
        QVERIFY(!pageBox()->isVisible());
        // Before the first query the label is there to say so.
        QVERIFY(clickPaging("透明标签18"));
        QCOMPARE(fixture_->shownTexts(), QStringList{"已经在第一页了无法翻页了！"});
        QCOMPARE(rowCount(list()), 0);
        QVERIFY(query());
        QCOMPARE(rowCount(list()), 10);
        QCOMPARE(cell(0, 2), QStringLiteral("1001-PUB01"));
        QCOMPARE(label("透明标签28")->text(), QStringLiteral("第 1 页"));
        QVERIFY(!label("透明标签18")->isEnabled());
        QVERIFY(clickPaging("透明标签18"));
        // Still the one message from before the first query: on page 1 the label is disabled, so
        // the click does nothing and no second message comes.
        QCOMPARE(fixture_->shownTexts().size(), 1);

        QVERIFY(clickPaging("透明标签26"));
        QVERIFY(clickPaging("透明标签26"));
        // Two steps forward from page 1, by way of 2 to 3, the last page that has rows.
        QCOMPARE(pageBox()->text(), QStringLiteral("3"));
        QVERIFY(label("透明标签18")->isEnabled());
        const QStringList third = codes();
        QCOMPARE(third.size(), 10);

        QVERIFY(clickPaging("透明标签26"));
        // The click asked for page 4 and got an empty answer. The box steps back from 4 to 3, so
        // the next click asks for 4 again, while the label keeps the number that was asked for and
        // the list keeps the rows of page 3.
        QCOMPARE(pageBox()->text(), QStringLiteral("3"));
        QCOMPARE(label("透明标签28")->text(), QStringLiteral("第 4 页"));
        QCOMPARE(codes(), third);
        QVERIFY(!label("透明标签18")->isEnabled());
        QVERIFY(label("透明标签26")->isEnabled());

        QVERIFY(clickPaging("透明标签26"));
        QCOMPARE(pageBox()->text(), QStringLiteral("3"));
        // Running past the end is silent: neither empty answer added a message to the one from the
        // start.
        QCOMPARE(fixture_->shownTexts().size(), 1);
    }

    void projectFilterAndEnter()
    {
        child<QLineEdit>(page_.get(), "公开对接_项目ID")->setText(QStringLiteral("1003"));
        // Return in the project box has to start the query by itself; the button is only watched,
        // not clicked.
        QTest::keyClick(child<QLineEdit>(page_.get(), "公开对接_项目ID"), Qt::Key_Return);
        QVERIFY(fixture_->finish(button("公开对接_查询")));
        QVERIFY(rowCount(list()) > 0);
        for (int row = 0; row < rowCount(list()); ++row) {
            QCOMPARE(cell(row, 0), QStringLiteral("1003"));
        }
        // Exactly one loading notice, so the key press did not start the query twice.
        QCOMPARE(fixture_->host.loadingShown, 1);
    }

    void joiningTheSelectedDocking()
    {
        QVERIFY(query());
        QTest::mouseClick(button("按钮17"), Qt::LeftButton);
        QVERIFY(fixture_->finish(button("按钮17")));
        QCOMPARE(fixture_->shownTexts().last(), QStringLiteral("请输入对接码！"));

        list()->selectRow(1);
        const QString code = cell(1, 2);
        QTest::mouseClick(button("按钮17"), Qt::LeftButton);
        QTest::mouseClick(button("按钮17"), Qt::LeftButton); // ignored while the join runs
        QVERIFY(fixture_->finish(button("按钮17")));
        QCOMPARE(fixture_->shownTexts().last(), QStringLiteral("添加成功"));
        QCOMPARE(joined_, 1);
        bool listed = false;
        const std::vector<DockingRow> rows = listDockings(fixture_->context.client()).value.value();
        for (const DockingRow& row : rows) {
            listed = listed || fromGbk(row.code) == code;
        }
        QVERIFY(listed);

        // The menu's entry joins too; the platform refuses the second join.
        const QPoint where = list()->visualRect(list()->model()->index(1, 1)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, where, list()->viewport()->mapToGlobal(where));
        QApplication::sendEvent(list()->viewport(), &event);
        auto* menu = child<QMenu>(page_.get(), "公开对接");
        QVERIFY(menu->isVisible());
        menu->hide();
        QCOMPARE(menu->actions().size(), 1);
        menu->actions().first()->trigger();
        QVERIFY(fixture_->finish(button("按钮17")));
        QCOMPARE(fixture_->shownTexts().last(), QStringLiteral("你已经添加了该专属对接，无需再次添加！"));
        QCOMPARE(joined_, 1);
    }

    void requestWindowShowsThePriceAndSendsTheRequest()
    {
        // A QPointer turns null when the window is deleted, and the wait after sending relies on
        // that.
        QPointer<PublicDockingRequestWindow> window = openRequestWindow();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("请求公开对接"));
        auto* project = child<QComboBox>(window, "项目");
        auto* dealer = child<QLineEdit>(window, "单价");
        auto* user = child<QLineEdit>(window, "单价1");
        QCOMPARE(project->currentText(), QStringLiteral("请输入搜索项目条件"));
        QCOMPARE(user->text(), QStringLiteral("*"));

        // The sandbox's rule: mode 2, addend 1, 20 %, threshold 10.
        dealer->setText(QStringLiteral("10"));
        // The threshold itself already counts for the percentage: 10 plus 20 % gives 12. Just
        // below it the addend applies, so 9.5 gives 10.5, and text that is no amount brings the
        // star back.
        QCOMPARE(user->text(), QStringLiteral("12"));
        dealer->setText(QStringLiteral("9.5"));
        QCOMPARE(user->text(), QStringLiteral("10.5"));
        dealer->setText(QStringLiteral("abc"));
        QCOMPARE(user->text(), QStringLiteral("*"));

        QTest::mouseClick(child<QPushButton>(window, "搜索"), Qt::LeftButton);
        // Read without waiting, since an empty keyword is refused on the spot.
        QCOMPARE(fixture_->shownTexts().last(), QStringLiteral("请输入项目关键词！"));
        child<QLineEdit>(window, "项目关键词")->setText(QStringLiteral("快聊"));
        QTest::mouseClick(child<QPushButton>(window, "搜索"), Qt::LeftButton);
        QVERIFY(fixture_->finish(child<QPushButton>(window, "搜索")));
        QCOMPARE(project->itemText(0), QStringLiteral("找到相关项目(1)个"));
        QVERIFY(project->itemText(1).startsWith(QStringLiteral("[1003]快聊")));
        // Entry 0 is the line with the number of hits, not a project. It stays current after a
        // search, so a project has to be chosen explicitly, as the next line does.
        QCOMPARE(project->currentIndex(), 0);
        project->setCurrentIndex(1);

        const int before = static_cast<int>(fixture_->messages.shown().size());
        // Nothing, zero, no number, and five decimals where four are the limit. Each has to give
        // one message and leave the window open.
        for (const QString& bad :
             {QString(), QStringLiteral("0"), QStringLiteral("abc"), QStringLiteral("1.23456")}) {
            dealer->setText(bad);
            QTest::mouseClick(child<QPushButton>(window, "按钮1"), Qt::LeftButton);
            QVERIFY(window->isVisible());
        }
        QCOMPARE(static_cast<int>(fixture_->messages.shown().size()), before + 4);
        // The first of the four messages belongs to the empty amount.
        QCOMPARE(fixture_->messages.shown()[static_cast<std::size_t>(before)].text,
                 QStringLiteral("请填入卡商实收"));
        // The sandbox's own record shows that none of the four refusals reached the platform.
        QCOMPARE(sandboxtest::control(*sandbox_, "docking-requests", {}, true).text, std::string());

        dealer->setText(QStringLiteral(" 0.45 "));
        QTest::mouseClick(child<QPushButton>(window, "按钮1"), Qt::LeftButton);
        // A successful request closes and deletes the window, which empties the QPointer.
        QVERIFY(QTest::qWaitFor([&] { return window.isNull(); }, kWaitMs));
        QCOMPARE(fixture_->shownTexts().last(), QStringLiteral("申请成功"));
        const std::string requests = sandboxtest::control(*sandbox_, "docking-requests", {}, true).text;
        // The record holds account, project and amount, separated by tabs. The id 1003 was taken
        // from the brackets of the chosen entry, and the blanks around 0.45 are gone.
        QVERIFY2(requests.find("demo01\t1003\t0.45") != std::string::npos, requests.c_str());

        // Within ten minutes the same project is refused; the window still closes.
        window = openRequestWindow();
        QVERIFY(window);
        // Added by hand to save a second search. The prompt is entry 0, so this one lands at index
        // 1.
        child<QComboBox>(window, "项目")->addItem(QStringLiteral("[1003]快聊(0.50)"));
        child<QComboBox>(window, "项目")->setCurrentIndex(1);
        child<QLineEdit>(window, "单价")->setText(QStringLiteral("1"));
        QTest::mouseClick(child<QPushButton>(window, "按钮1"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return window.isNull(); }, kWaitMs));
        QCOMPARE(fixture_->shownTexts().last(), QStringLiteral("该项目10分钟内已更新过，请等待卡商查看！"));
    }

    void aServerThatIsDownIsReported()
    {
        // Opened while the sandbox still runs, so the window has its markup rule. Stopping first
        // would end in the message about the missing rule, which is the next test.
        QPointer<PublicDockingRequestWindow> window = openRequestWindow();
        QVERIFY(window);
        sandbox_->stop();
        child<QLineEdit>(window, "单价")->setText(QStringLiteral("1"));
        QTest::mouseClick(child<QPushButton>(window, "按钮1"), Qt::LeftButton);
        QVERIFY(fixture_->finish(child<QPushButton>(window, "按钮1")));
        // Unlike a refusal by the platform, a failed connection leaves the window open, so the
        // amount can be sent again.
        QVERIFY(window && window->isVisible());
        QCOMPARE(fixture_->shownTexts().last(), QStringLiteral("网络连接失败，请检查网络后重试"));

        child<QLineEdit>(window, "项目关键词")->setText(QStringLiteral("快聊"));
        QTest::mouseClick(child<QPushButton>(window, "搜索"), Qt::LeftButton);
        QVERIFY(fixture_->finish(child<QPushButton>(window, "搜索")));
        QCOMPARE(fixture_->shownTexts().last(), QStringLiteral("网络连接失败，请检查网络后重试"));
    }

    void aFailedQueryIsSaidAndTheListKeepsItsRows()
    {
        QVERIFY(query());
        const QStringList shown = codes();
        QVERIFY(!shown.isEmpty());
        const std::size_t boxes = fixture_->messages.shown().size();
        sandbox_->stop();
        QVERIFY(query());
        QCOMPARE(fixture_->messages.shown().size(), boxes + 1);
        QCOMPARE(fixture_->shownTexts().last(), QStringLiteral("网络连接失败，请检查网络后重试"));
        QCOMPARE(codes(), shown);
        QCOMPARE(pageBox()->text(), QStringLiteral("1"));
    }

    void withoutARuleNothingIsSent()
    {
        // Stopped before the window opens, so the fetch of the rule fails.
        sandbox_->stop();
        QPointer<PublicDockingRequestWindow> window = openRequestWindow();
        QVERIFY(window);
        child<QLineEdit>(window, "单价")->setText(QStringLiteral("1"));
        QCOMPARE(child<QLineEdit>(window, "单价1")->text(), QStringLiteral("*"));
        QTest::mouseClick(child<QPushButton>(window, "按钮1"), Qt::LeftButton);
        // Compared as the whole list: the failed fetch shows no message of its own, and the click
        // is refused at once without a request.
        QCOMPARE(fixture_->shownTexts(), QStringList{"未获取到平台加价规则，请关闭窗口后重新打开"});
        QVERIFY(window->isVisible());
    }
};

// Supplies main with a QApplication. The moc file is included below because a Q_OBJECT class
// defined in a .cpp has its generated code there.
QTEST_MAIN(PublicDockingPageTest)
#include "PublicDockingPage_qtest.moc"
