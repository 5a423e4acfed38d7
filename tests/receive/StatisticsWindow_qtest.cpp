// The statistics window over a small journal prepared in the run directory: its figures, its
// chart of the last days, the export to CSV, and the menu entry of the receive list that opens it.
#include "receive/ui/StatisticsWindow.h"

#include <QMenu>
#include <QTableView>
#include <QTest>

#include "gui/GbkText.h"
#include "receive/NumberJournal.h"
#include "receive/ui/ReceivePage.h"
#include "store/SqliteHandle.h"
#include "support/JournalClock.h"
#include "support/LoadedLibraries.h"
#include "support/gui/ClientFixture.h"
#include "support/gui/ListView.h"

#include <filesystem>
#include <memory>

using namespace orvane;
using orvane::test::child;
using orvane::test::kWaitMs;
using orvane::test::rowCount;

namespace {

// In seconds, the unit of the journal's times.
constexpr std::int64_t kDay = 86400;

} // namespace

class StatisticsWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::PageFixture> fixture_;
    std::int64_t now_ = 0;

    // Numbers obtained at noon of the days before today.
    void prepareJournal()
    {
        const std::int64_t today = QDateTime(QDate::currentDate(), QTime(12, 0)).toSecsSinceEpoch();
        now_ = today;
        NumberJournal journal(fixture_->runDir(), support::fixedJournalSeconds);
        const auto add = [&](const char* project, const char* name, std::int64_t at) {
            return *journal.add(project, utf8ToGbk(name), "13900000001", at);
        };
        journal.setReceived(add("1001", "淘金商城", today - 60), "583920", today - 40);
        journal.setReceived(add("1001", "淘金商城", today - 2 * kDay), "4711", today - 2 * kDay + 75);
        journal.setEnded(add("1001", "淘金商城", today), JournalState::TimedOut);
        journal.setEnded(add("1005", "GameHub", today - kDay), JournalState::Released);
        add("1005", "GameHub", today - 10 * kDay); // outside the chart
    }

private slots:
    void init()
    {
        fixture_ = std::make_unique<test::PageFixture>(ApiEndpoints{});
        prepareJournal();
    }

    void cleanup() { fixture_.reset(); }

    // Qt Charts and the OpenGL libraries it brings cost start-up time and memory: they are loaded
    // with the first statistics window, not before.
    void theChartLibrariesLoadWithTheWindow()
    {
        // Holds only while no statistics window has been built in this process. Qt Test runs the
        // slots in the order of their declaration, so this one has to stay first.
        QVERIFY(!test::libraryLoaded("libQt6Charts", false));
        StatisticsWindow window(fixture_->context, fixture_->runDir(), [this] { return now_; });
        QVERIFY(test::libraryLoaded("libQt6Charts", true));
        QVERIFY(window.findChild<QWidget*>(QStringLiteral("统计图表")) != nullptr);
    }

    void figuresAndChartComeFromTheJournal()
    {
        StatisticsWindow window(fixture_->context, fixture_->runDir(), [this] { return now_; });
        auto* list = child<QTableView>(&window, "统计列表");
        auto* refresh = child<QPushButton>(&window, "按钮_刷新统计");
        // The journal is read on a worker: the window is there before its figures.
        QVERIFY(window.refreshRunning());
        QVERIFY(!refresh->isEnabled());
        QVERIFY(!window.refresh()); // one reading at a time
        QTRY_VERIFY_WITH_TIMEOUT(refresh->isEnabled(), kWaitMs);
        QCOMPARE(rowCount(list), 2);
        const QStringList first{QStringLiteral("[1001]淘金商城"), "3", "2", "66.7%", QStringLiteral("20秒"),
                                QStringLiteral("1分15秒")};
        const QStringList second{QStringLiteral("[1005]GameHub"), "2", "0", "0.0%", "-", "-"};
        for (int column = 0; column < first.size(); ++column) {
            QCOMPARE(test::cellText(list, 0, column), first[column]);
            QCOMPARE(test::cellText(list, 1, column), second[column]);
        }
        const std::vector<std::pair<int, int>> bars = window.chartValues();
        QCOMPARE(bars.size(), std::size_t{StatisticsWindow::kChartDays});
        QCOMPARE(bars[6], (std::pair{2, 1})); // today
        QCOMPARE(bars[5], (std::pair{1, 0}));
        QCOMPARE(bars[4], (std::pair{1, 1}));
        QCOMPARE(bars[0], (std::pair{0, 0}));

        // A number journaled while the window is open shows after 刷新.
        NumberJournal(fixture_->runDir(), support::fixedJournalSeconds).add("1009", "", "13900000002", now_);
        QTest::mouseClick(refresh, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(rowCount(list), 3, kWaitMs);
        QCOMPARE(window.chartValues()[6], (std::pair{3, 1}));
    }

    void aJournalThatCannotBeReadKeepsTheFiguresShownAndSaysSo()
    {
        StatisticsWindow window(fixture_->context, fixture_->runDir(), [this] { return now_; });
        auto* list = child<QTableView>(&window, "统计列表");
        QTRY_COMPARE_WITH_TIMEOUT(rowCount(list), 2, kWaitMs);
        SqliteDatabase other((std::filesystem::path(fixture_->runDir()) / NumberJournal::kFileName).string(),
                             SQLITE_OPEN_READWRITE);
        QVERIFY(other.execute("pragma locking_mode = exclusive"));
        QVERIFY(other.execute("begin exclusive"));
        fixture_->messages.clear();
        QVERIFY(window.refresh());
        QTRY_COMPARE_WITH_TIMEOUT(fixture_->messages.last().text,
                                  QStringLiteral("收码记录暂时无法读取，请稍后刷新"), kWaitMs);
        QCOMPARE(rowCount(list), 2);
        QVERIFY(other.execute("commit"));
    }

    void exportWritesTheJournalAsCsvOrSaysItFailed()
    {
        StatisticsWindow window(fixture_->context, fixture_->runDir(), [this] { return now_; });
        const QString path = QString::fromStdString(fixture_->path("导出.csv").string());
        QVERIFY(window.exportTo(path));
        auto* button = child<QPushButton>(&window, "按钮_导出CSV");
        QVERIFY(!button->isEnabled());
        QVERIFY(!window.exportTo(path)); // one export at a time
        QTRY_COMPARE_WITH_TIMEOUT(fixture_->messages.last().text, QStringLiteral("导出成功"), kWaitMs);
        QCOMPARE(std::filesystem::status(fixture_->path("导出.csv")).permissions(),
                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = fromGbk(file.readAll().toStdString()).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 7); // header, five entries, and the empty text after the last CR LF
        QCOMPARE(lines[0], QStringLiteral("项目ID,项目名称,手机号,状态,获取时间,验证码,收到时间"));
        QVERIFY2(lines[1].startsWith(QStringLiteral("1001,淘金商城,13900000001,成功,")),
                 qPrintable(lines[1]));
        QVERIFY(lines[1].contains(QStringLiteral(",583920,")));
        QVERIFY2(lines[3].startsWith(QStringLiteral("1001,淘金商城,13900000001,超时释放,")),
                 qPrintable(lines[3]));
        QVERIFY(lines[3].endsWith(QStringLiteral(",,")));

        const QString missingFolder = QString::fromStdString(fixture_->path("no/such/folder/x.csv").string());
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), kWaitMs);
        QVERIFY(window.exportTo(missingFolder));
        QTRY_COMPARE_WITH_TIMEOUT(fixture_->messages.last().text, QStringLiteral("导出失败"), kWaitMs);

        // The button asks the client's file chooser; a cancelled choice writes nothing.
        const QString chosen = QString::fromStdString(fixture_->path("chosen.csv").string());
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), kWaitMs);
        fixture_->context.files().setNextAnswer(chosen);
        const qsizetype askedBefore = fixture_->context.files().asked().size();
        fixture_->messages.clear();
        button->click();
        QTRY_COMPARE_WITH_TIMEOUT(fixture_->messages.last().text, QStringLiteral("导出成功"), kWaitMs);
        QCOMPARE(fixture_->context.files().asked().last(), QStringLiteral("导出CSV"));
        QVERIFY(std::filesystem::exists(fixture_->path("chosen.csv")));
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), kWaitMs);
        fixture_->messages.clear();
        button->click();
        QCOMPARE(fixture_->context.files().asked().size(), askedBefore + 2);
        QVERIFY(button->isEnabled());
        QVERIFY(fixture_->messages.shown().empty());

        // A journal another program holds gives no file, and says so.
        const QString held = QString::fromStdString(fixture_->path("held.csv").string());
        SqliteDatabase other((std::filesystem::path(fixture_->runDir()) / NumberJournal::kFileName).string(),
                             SQLITE_OPEN_READWRITE);
        QVERIFY(other.execute("pragma locking_mode = exclusive"));
        QVERIFY(other.execute("begin exclusive"));
        fixture_->messages.clear();
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), kWaitMs);
        QVERIFY(window.exportTo(held));
        QTRY_COMPARE_WITH_TIMEOUT(fixture_->messages.last().text, QStringLiteral("导出失败"), kWaitMs);
        QVERIFY(!QFile::exists(held));
        QVERIFY(other.execute("commit"));
        QVERIFY(!QFile::exists(missingFolder));
    }

    void theReceiveMenuOpensIt()
    {
        ReceivePage page(fixture_->context, fixture_->host);
        QAction* entry = nullptr;
        for (QAction* action : child<QMenu>(&page, "收码操作")->actions()) {
            if (action->text() == QStringLiteral("收码统计")) {
                entry = action;
            }
        }
        QVERIFY(entry != nullptr);
        entry->trigger();
        auto* window = test::topLevel<StatisticsWindow>();
        QVERIFY(window != nullptr);
        QCOMPARE(window->windowTitle(), QStringLiteral("收码统计"));
        QTRY_COMPARE_WITH_TIMEOUT(rowCount(child<QTableView>(window, "统计列表")), 2, kWaitMs);
        entry->trigger(); // the open window comes to the front, no second one
        int open = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            open += qobject_cast<StatisticsWindow*>(widget) != nullptr && widget->isVisible() ? 1 : 0;
        }
        QCOMPARE(open, 1);

        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }
};

// Supplies main with the application object the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(StatisticsWindowTest)
#include "StatisticsWindow_qtest.moc"
