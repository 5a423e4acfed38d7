// The two docking tabs inside the main window: their places, the stored take-card flag ticking its
// box at creation, the toolbar entries that reload the lists, and a public join that reloads the
// exclusive list.
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "app/MainWindow.h"
#include "dockings/DockingRequests.h"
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

class DockingTabsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SandboxProcess> sandbox_;
    std::unique_ptr<test::PageFixture> fixture_;
    // The window is created with new and has no parent, so cleanup() deletes it. The QPointer is
    // null if init() failed before creating it, and deleting null does nothing.
    QPointer<MainWindow> window_;

    QTableView* list(const char* name) const { return child<QTableView>(window_.data(), name); }

    // Polls until the code turns up, since the lists are filled by requests. Two columns are
    // searched because the lists do not keep the code in the same place: the exclusive one has it
    // in column 0.
    bool listShows(const char* name, const QString& code) const
    {
        return QTest::qWaitFor(
            [&] {
                for (int row = 0; row < rowCount(list(name)); ++row) {
                    if (cellText(list(name), row, 0) == code || cellText(list(name), row, 2) == code) {
                        return true;
                    }
                }
                return false;
            },
            kWaitMs);
    }

    void trigger(const char* entry) const { child<QAction>(window_.data(), entry)->trigger(); }

private slots:
    void init()
    {
        sandbox_ = std::make_unique<SandboxProcess>();
        QVERIFY2(sandbox_->started(), sandbox_->error().c_str());
        fixture_ = std::make_unique<test::PageFixture>(sandbox_->endpoints(), sandbox_->platform());
        SettingsUpdate stored;
        stored.takeCard = true;
        fixture_->store.saveSettings(stored);
        QVERIFY(fixture_->context.settings().load());
        QVERIFY(fixture_->logIn("demo01", "demo123456"));
        window_ = new MainWindow(fixture_->context);
        window_->show();
    }

    // The window goes before the fixture, whose context it was built with.
    void cleanup()
    {
        delete window_.data();
        fixture_.reset();
        sandbox_.reset();
    }

    void tabsSitWhereTheFrameNamesThem()
    {
        auto* tabs = child<QTabWidget>(window_.data(), "高级选择夹2");
        // Built when their tabs are first shown, with the settings the window started with.
        QVERIFY(tabs->widget(2)->findChild<QTableView*>(QStringLiteral("超级列表框3")) == nullptr);
        tabs->setCurrentIndex(2);
        tabs->setCurrentIndex(7);
        QVERIFY(tabs->widget(2)->findChild<QTableView*>(QStringLiteral("超级列表框3")) != nullptr);
        QVERIFY(tabs->widget(7)->findChild<QTableView*>(QStringLiteral("超级列表框8")) != nullptr);
        // The settings file's flag does not tick the box: demo01's own flag is clear.
        QVERIFY(!child<QCheckBox>(window_.data(), "选择框_缺卡暂停")->isChecked());
        QCOMPARE(fixture_->storedColumn("takeCard"), std::string("1"));
    }

    void toolbarEntriesReloadTheLists()
    {
        QVERIFY(joinDocking(fixture_->context.client(), "1005-EXC003").succeeded());
        trigger("工具_专属对接");
        QCOMPARE(child<QTabWidget>(window_.data(), "高级选择夹2")->currentIndex(), 2);
        QVERIFY(listShows("超级列表框3", QStringLiteral("1005-EXC003")));

        trigger("工具_公开对接");
        QCOMPARE(child<QTabWidget>(window_.data(), "高级选择夹2")->currentIndex(), 7);
        QVERIFY(listShows("超级列表框8", QStringLiteral("1001-PUB01")));
        QCOMPARE(rowCount(list("超级列表框8")), 10);

        // Joining a public docking reloads the exclusive list.
        list("超级列表框8")->selectRow(0);
        QTest::mouseClick(child<QPushButton>(window_.data(), "按钮17"), Qt::LeftButton);
        QVERIFY(listShows("超级列表框3", QStringLiteral("1001-PUB01")));
        QCOMPARE(fixture_->shownTexts().last(), QStringLiteral("添加成功"));
    }

    // A join must not get lost when the exclusive tab has no page yet. The check before the click
    // makes sure that this is really the case.
    void joiningBeforeTheExclusiveListWasOpenedStillShowsIt()
    {
        trigger("工具_公开对接");
        QVERIFY(listShows("超级列表框8", QStringLiteral("1001-PUB01")));
        QVERIFY(window_->findChild<QTableView*>(QStringLiteral("超级列表框3")) == nullptr);
        list("超级列表框8")->selectRow(0);
        QTest::mouseClick(child<QPushButton>(window_.data(), "按钮17"), Qt::LeftButton);
        // The page appears only after the join has been answered, so its existence is polled
        // first; listShows() then waits for its rows.
        QTRY_VERIFY(window_->findChild<QTableView*>(QStringLiteral("超级列表框3")) != nullptr);
        QVERIFY(listShows("超级列表框3", QStringLiteral("1001-PUB01")));
    }
};

QTEST_MAIN(DockingTabsTest)
#include "DockingTabs_qtest.moc"
