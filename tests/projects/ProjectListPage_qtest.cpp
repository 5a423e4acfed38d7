// The project tab against the running sandbox: the catalogue search, the favourites listing, adding
// and removing favourites by the buttons and the menu "项目列表", the check box commands, and the
// receive tab's project box that the list rebuilds.
#include "projects/ui/ProjectListPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>

#include "gui/GbkText.h"
#include "receive/ui/ReceivePage.h"
#include "support/RecordingServer.h"
#include "support/SandboxProcess.h"
#include "support/gui/ClientFixture.h"
#include "support/gui/ListView.h"

#include <memory>

using namespace orvane;
using orvane::support::SandboxProcess;
using orvane::test::cellText;
using orvane::test::child;
using orvane::test::isChecked;
using orvane::test::kWaitMs;
using orvane::test::rowCount;

namespace {

enum Column { IdColumn, NameColumn, PriceColumn, TypeColumn, FavouriteColumn, DescriptionColumn };

} // namespace

class ProjectListPageTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SandboxProcess> sandbox_;
    std::unique_ptr<test::PageFixture> fixture_;
    std::unique_ptr<ReceivePage> receive_;
    std::unique_ptr<ProjectListPage> page_;
    QStringList favouriteChoices_; // the receive tab's box as it opens

    QTableView* list() const { return child<QTableView>(page_.get(), "超级列表框2"); }
    QLineEdit* keyword() const { return child<QLineEdit>(page_.get(), "编辑框5"); }
    QPushButton* searchButton() const { return child<QPushButton>(page_.get(), "按钮11"); }
    QCheckBox* showFavourites() const { return child<QCheckBox>(page_.get(), "选择框1"); }
    QComboBox* projectBox() const { return child<QComboBox>(receive_.get(), "收码_项目"); }
    QString cell(int row, int column) const { return cellText(list(), row, column); }

    int rowOf(const QString& id) const
    {
        for (int row = 0; row < rowCount(list()); ++row) {
            if (cell(row, IdColumn) == id) {
                return row;
            }
        }
        return -1;
    }

    QStringList ids() const
    {
        QStringList all;
        for (int row = 0; row < rowCount(list()); ++row) {
            all << cell(row, IdColumn);
        }
        return all;
    }

    QStringList choices() const
    {
        QStringList items;
        for (int index = 0; index < projectBox()->count(); ++index) {
            items << projectBox()->itemText(index);
        }
        return items;
    }

    // Runs a command of the page to its end: the four controls are enabled again.
    bool finish() const { return fixture_->finish(searchButton()) && showFavourites()->isEnabled(); }

    bool search(const QString& text) const
    {
        keyword()->setText(text);
        QTest::mouseClick(searchButton(), Qt::LeftButton);
        return finish();
    }

    // Space on a row's check box, as a user toggles it.
    void toggle(int row) const
    {
        list()->setCurrentIndex(list()->model()->index(row, IdColumn));
        QTest::keyClick(list(), Qt::Key_Space);
    }

    void check(const QString& id) const
    {
        toggle(rowOf(id));
        QVERIFY(isChecked(list(), rowOf(id), IdColumn));
    }

    QMenu* menu() const { return child<QMenu>(page_.get(), "项目列表"); }
    QAction* menuEntry(const char* text) const
    {
        for (QAction* action : menu()->actions()) {
            if (action->text() == QString::fromUtf8(text)) {
                return action;
            }
        }
        return nullptr;
    }

    // Right-clicks the row and returns whether the menu came up.
    bool rightClick(int row) const
    {
        list()->selectRow(row);
        return rightClickAt(list()->visualRect(list()->model()->index(row, NameColumn)).center());
    }

    bool rightClickAt(const QPoint& where) const
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, where, list()->viewport()->mapToGlobal(where));
        QApplication::sendEvent(list()->viewport(), &event);
        const bool shown = menu()->isVisible();
        menu()->hide();
        return shown;
    }

private slots:
    void init()
    {
        sandbox_ = std::make_unique<SandboxProcess>();
        QVERIFY2(sandbox_->started(), sandbox_->error().c_str());
        fixture_ = std::make_unique<test::PageFixture>(sandbox_->endpoints(), sandbox_->platform());
        QVERIFY(fixture_->logIn("demo01", "demo123456"));
        receive_ = std::make_unique<ReceivePage>(fixture_->context, fixture_->host);
        page_ = std::make_unique<ProjectListPage>(fixture_->context, fixture_->host);
        // Wired as the main window wires them.
        connect(receive_.get(), &ReceivePage::projectSearchRequested, page_.get(),
                &ProjectListPage::rebuildChoices);
        connect(page_.get(), &ProjectListPage::choicesRebuilt, receive_.get(),
                &ReceivePage::showProjectChoices);
        connect(page_.get(), &ProjectListPage::favouriteChoicesStale, receive_.get(),
                &ReceivePage::reloadProjectChoices);
        page_->resize(1000, 600);
        page_->show();
        // The favourites as the receive tab loads them when it opens.
        receive_->reloadProjectChoices();
        QTRY_VERIFY(choices().size() > 1);
        favouriteChoices_ = choices();
    }

    void cleanup()
    {
        page_.reset();
        receive_.reset();
        fixture_.reset();
        sandbox_.reset();
    }

    void searchListsTheCatalogue()
    {
        const QStringList layout{"项目ID 100", "项目名称 380", "单价 100", "类型 100", "收藏 100", "说明 0"};
        QCOMPARE(test::columnLayout(list()), layout);

        QVERIFY(search(QStringLiteral("淘金")));
        QCOMPARE(test::columnLayout(list()), layout);
        QCOMPARE(fixture_->host.loadingShown, 1);
        QVERIFY(!fixture_->host.loading);
        QCOMPARE(rowCount(list()), 1);
        QCOMPARE(cell(0, IdColumn), QStringLiteral("1001"));
        QCOMPARE(cell(0, NameColumn), QStringLiteral("淘金商城"));
        QCOMPARE(cell(0, TypeColumn), QStringLiteral("收验证码"));
        QCOMPARE(cell(0, FavouriteColumn), QStringLiteral("YES"));
        QCOMPARE(cell(0, DescriptionColumn), QStringLiteral("电商平台注册与登录"));
        // The project box keeps every favourite, not only those of the new result.
        QTRY_COMPARE(choices(), favouriteChoices_);
        QVERIFY(favouriteChoices_.size() > 2);

        // "10" is in every receive project's id: 1001 to 1014.
        QVERIFY(search(QStringLiteral("10")));
        QCOMPARE(rowCount(list()), 14);
        QCOMPARE(cell(rowOf("1003"), FavouriteColumn), QStringLiteral("NO"));
        QTRY_COMPARE(choices(), favouriteChoices_);
    }

    void emptyKeywordIsRefused()
    {
        QTest::mouseClick(searchButton(), Qt::LeftButton);
        QCOMPARE(fixture_->messages.last().text, QStringLiteral("请输入关键词内容 或 项目ID"));
        // Enter in the keyword box searches as the button does.
        fixture_->messages.clear();
        QTest::keyClick(keyword(), Qt::Key_Return);
        QCOMPARE(fixture_->messages.last().text, QStringLiteral("请输入关键词内容 或 项目ID"));
        QCOMPARE(fixture_->host.loadingShown, 0);
        QVERIFY(searchButton()->isEnabled());

        // "刷新" empties the keyword first.
        QVERIFY(search(QStringLiteral("淘金")));
        fixture_->messages.clear();
        menuEntry("刷新")->trigger();
        QCOMPARE(keyword()->text(), QString());
        QCOMPARE(fixture_->messages.last().text, QStringLiteral("请输入关键词内容 或 项目ID"));
        QCOMPARE(rowCount(list()), 1);
    }

    void checkedRowsAreAddedAndRemoved()
    {
        QVERIFY(search(QStringLiteral("10")));
        check("1003");
        check("1004");
        QTest::mouseClick(child<QPushButton>(page_.get(), "按钮8"), Qt::LeftButton);
        QVERIFY(finish());
        QCOMPARE(cell(rowOf("1003"), FavouriteColumn), QStringLiteral("YES"));
        QCOMPARE(cell(rowOf("1004"), FavouriteColumn), QStringLiteral("YES"));

        // The favourites listing shows them, in the order they were added.
        keyword()->clear();
        QTest::mouseClick(showFavourites(), Qt::LeftButton);
        QVERIFY(finish());
        QCOMPARE(ids(), (QStringList{"1001", "1002", "1005", "1006", "2001", "1003", "1004"}));
        QCOMPARE(cell(rowOf("1004"), FavouriteColumn), QStringLiteral("YES"));

        check("1001");
        check("1004");
        QTest::mouseClick(child<QPushButton>(page_.get(), "按钮9"), Qt::LeftButton);
        QVERIFY(finish());
        QCOMPARE(cell(rowOf("1001"), FavouriteColumn), QStringLiteral("NO"));
        QCOMPARE(cell(rowOf("1003"), FavouriteColumn), QStringLiteral("YES"));

        // Unchecking the box searches the catalogue again, with the empty keyword too.
        QTest::mouseClick(showFavourites(), Qt::LeftButton);
        QVERIFY(finish());
        QCOMPARE(rowCount(list()), 20);
        QCOMPARE(cell(rowOf("1001"), FavouriteColumn), QStringLiteral("NO"));
        QCOMPARE(cell(rowOf("1002"), FavouriteColumn), QStringLiteral("YES"));
        QCOMPARE(cell(rowOf("1003"), FavouriteColumn), QStringLiteral("YES"));
        QCOMPARE(cell(rowOf("1004"), FavouriteColumn), QStringLiteral("NO"));
    }

    // "加入收藏" with no row ticked adds the selected row.
    void addingWithoutATickTakesTheSelectedRow()
    {
        QVERIFY(search(QStringLiteral("10")));
        list()->selectRow(rowOf("1007"));
        QVERIFY(!isChecked(list(), rowOf("1007"), IdColumn));
        QTest::mouseClick(child<QPushButton>(page_.get(), "按钮8"), Qt::LeftButton);
        QVERIFY(finish());
        QCOMPARE(cell(rowOf("1007"), FavouriteColumn), QStringLiteral("YES"));
        QCOMPARE(cell(rowOf("1008"), FavouriteColumn), QStringLiteral("NO"));
    }

    void menuChangesTheSelectedRow()
    {
        QVERIFY(search(QStringLiteral("10")));
        const int favourite = rowOf("1002");
        QVERIFY(rightClick(favourite));
        QVERIFY(!menuEntry("收藏此项目")->isVisible());
        QVERIFY(menuEntry("取消收藏此项目")->isVisible());
        menuEntry("取消收藏此项目")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(cell(favourite, FavouriteColumn), QStringLiteral("NO"), kWaitMs);

        QVERIFY(rightClick(favourite));
        QVERIFY(menuEntry("收藏此项目")->isVisible());
        QVERIFY(!menuEntry("取消收藏此项目")->isVisible());
        menuEntry("收藏此项目")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(cell(favourite, FavouriteColumn), QStringLiteral("YES"), kWaitMs);

        // A refusal is shown and the project box is reloaded from the favourite choices, which list
        // the latest favourite first (the reload after the search had 1006 there).
        QCOMPARE(projectBox()->itemText(1).left(6), QStringLiteral("[1006]"));
        menuEntry("收藏此项目")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(fixture_->messages.last().text,
                                  QStringLiteral("已经存在了，无需再次收藏！"), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(projectBox()->itemText(1).left(6), QStringLiteral("[1002]"), kWaitMs);
        QCOMPARE(projectBox()->itemText(0), QStringLiteral("您共收藏了（4)个项目"));
        QCOMPARE(cell(favourite, FavouriteColumn), QStringLiteral("YES"));
    }

    void menuOpensOnlyOverARow()
    {
        QVERIFY(search(QStringLiteral("淘金")));
        QVERIFY(rightClick(0));
        // Below the only row, which stays selected.
        const QRect row = list()->visualRect(list()->model()->index(0, NameColumn));
        QVERIFY(list()->viewport()->height() > row.bottom() + 20);
        QVERIFY(!rightClickAt(QPoint(row.center().x(), row.bottom() + 20)));
        QCOMPARE(list()->selectionModel()->selectedRows().size(), 1);
    }

    void checkBoxCommands()
    {
        QVERIFY(search(QStringLiteral("100")));
        const auto checkedCount = [&] {
            int count = 0;
            for (int row = 0; row < rowCount(list()); ++row) {
                count += isChecked(list(), row, IdColumn) ? 1 : 0;
            }
            return count;
        };
        menuEntry("反选")->trigger();
        QCOMPARE(checkedCount(), rowCount(list()));
        toggle(0);
        menuEntry("反选")->trigger();
        QCOMPARE(checkedCount(), 1);
        menuEntry("全选")->trigger();
        QCOMPARE(checkedCount(), rowCount(list()));
    }

    void receiveTabSearchFillsTheProjectBox()
    {
        child<QLineEdit>(receive_.get(), "项目关键词")->setText(QStringLiteral("100"));
        QTest::mouseClick(child<QPushButton>(receive_.get(), "搜索项目"), Qt::LeftButton);
        // At once from the list as it stands (still empty), then from the search it started.
        QCOMPARE(choices(), QStringList{"找到相关项目（0)个"});
        QCOMPARE(keyword()->text(), QStringLiteral("100"));
        QVERIFY(finish());
        QCOMPARE(choices().size(), 10);
        QCOMPARE(choices().front(), QStringLiteral("找到相关项目（9)个"));
        QVERIFY(choices().at(1).startsWith(QStringLiteral("[1001]淘金商城(")));
        QCOMPARE(projectBox()->currentIndex(), 0);

        // Without a keyword the box lists every favourite again.
        child<QLineEdit>(receive_.get(), "项目关键词")->clear();
        QTest::keyClick(child<QLineEdit>(receive_.get(), "项目关键词"), Qt::Key_Return);
        QTRY_COMPARE(choices(), favouriteChoices_);
    }

    void searchWithoutAnAnswerSaysSoAndKeepsTheList()
    {
        QVERIFY(search(QStringLiteral("淘金")));
        QCOMPARE(rowCount(list()), 1);
        // The server has stopped: nothing answers any more.
        fixture_->context.useEndpoints(
            test::endpointsAt("http://127.0.0.1:" + std::to_string(support::closedPort())));
        fixture_->messages.clear();
        QVERIFY(search(QStringLiteral("10")));
        QCOMPARE(fixture_->messages.last().text, QStringLiteral("网络连接失败，请检查网络后重试"));
        QCOMPARE(fixture_->messages.last().icon, MessageIcon::Information);
        QCOMPARE(rowCount(list()), 1);
        QCOMPARE(cell(0, FavouriteColumn), QStringLiteral("YES"));
    }
};

QTEST_MAIN(ProjectListPageTest)
#include "ProjectListPage_qtest.moc"
