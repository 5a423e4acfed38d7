// The README's pictures, taken from the real windows against the running sandbox: the login
// window, the receive page with codes, and the statistics window. scripts/screenshots.sh runs it
// with ORVANE_SCREENSHOT_DIR=docs; under ctest the pictures go to a temporary folder and the test
// checks that each window could be drawn.
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "app/LoginWindow.h"
#include "app/MainWindow.h"
#include "gui/GbkText.h"
#include "receive/ui/ReceivePage.h"
#include "receive/ui/StatisticsWindow.h"
#include "support/SandboxProcess.h"
#include "support/gui/ClientFixture.h"
#include "support/gui/ListView.h"

#include <memory>

using namespace orvane;
using orvane::support::SandboxProcess;
using orvane::test::child;
using orvane::test::kWaitMs;

class ScreenshotsTest : public QObject {
    Q_OBJECT

private:
    // Removed together with the test object, so a run without a chosen folder leaves no pictures
    // behind.
    QTemporaryDir scratch_;

    QString folder() const
    {
        const QString chosen = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
        // An unset variable and one set to nothing both read as empty, and both lead to the
        // temporary folder.
        return chosen.isEmpty() ? scratch_.path() : chosen;
    }

    // A failed check in here only leaves this helper. Qt Test still marks the test as failed, but
    // the calling slot goes on with its next step.
    void save(QWidget* window, const char* name) const
    {
        // Lets pending layout and paint events run first, so the picture shows the state just set.
        QApplication::processEvents();
        const QImage picture = window->grab().toImage();
        // The grabbed image counts device pixels and the window logical ones: 760 x 560 at a ratio
        // of 2 has to give 1520 x 1120.
        QCOMPARE(picture.size(), window->size() * window->devicePixelRatio());
        QVERIFY(picture.save(folder() + QLatin1Char('/') + QString::fromLatin1(name)));
    }

private slots:
    // Set before any window exists, so all three are laid out with the same font.
    void initTestCase() { QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 10)); }

    void loginReceiveAndStatistics()
    {
        // Declared before the fixture and therefore destroyed after it, so the server outlives the
        // client objects that talk to it.
        SandboxProcess sandbox;
        QVERIFY2(sandbox.started(), sandbox.error().c_str());
        test::ClientFixture fixture(test::configFor(sandbox.endpoints(), sandbox.platform()));

        QPointer<LoginWindow> login = new LoginWindow(fixture.context);
        login->setAttribute(Qt::WA_DeleteOnClose);
        login->show();
        // The window has to finish its start-up before the fields are filled in and the button is
        // used.
        QVERIFY(QTest::qWaitFor([&] { return login->stage() == LoginWindow::Stage::Ready; }, kWaitMs));
        child<QLineEdit>(login, "编辑框1")->setText(QStringLiteral("demo01"));
        child<QLineEdit>(login, "编辑框2")->setText(QStringLiteral("demo123456"));
        save(login, "login-window.png");

        QTest::mouseClick(child<QPushButton>(login, "按钮1"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return test::topLevel<MainWindow>() != nullptr; }, kWaitMs));
        MainWindow* main = test::topLevel<MainWindow>();
        main->resize(1100, 680);
        auto* page = main->findChild<ReceivePage*>();
        auto* projects = child<QComboBox>(page, "收码_项目");
        // The projects arrive after the window has opened; more than one entry means the list has
        // been filled.
        QVERIFY(QTest::qWaitFor([&] { return projects->count() > 1; }, kWaitMs));
        // Matched by its beginning, since the entry's text goes on after the id.
        projects->setCurrentIndex(projects->findText(QStringLiteral("[1001]"), Qt::MatchStartsWith));
        child<QLineEdit>(page, "编辑框4")->setText(QStringLiteral("3"));
        auto* obtain = child<QPushButton>(page, "按钮3");
        QTest::mouseClick(obtain, Qt::LeftButton);
        QVERIFY(fixture.finish(obtain));
        auto* list = child<QTableView>(page, "超级列表框1");
        QCOMPARE(test::rowCount(list), 3);
        // Three numbers are taken but only two get a message, so the picture also shows a row
        // still waiting for its code.
        const char* messages[] = {"【淘金商城】您的验证码是 583920，5分钟内有效，请勿泄露。",
                                  "【淘金商城】验证码：204816，您正在登录，如非本人操作请忽略。"};
        for (int row = 0; row < 2; ++row) {
            QVERIFY(sandbox.deliver(toGbk(test::cellText(list, row, 1)), utf8ToGbk(messages[row])));
        }
        // Moves the fixture's clock instead of waiting, so the next poll falls due at once.
        fixture.clock.advance(std::chrono::seconds(8));
        // 204816 is the code in the second message, so row 1 showing it means that message was
        // fetched and read. Waiting for the pass to end as well keeps the picture from catching
        // the list halfway through an update.
        QVERIFY(QTest::qWaitFor(
            [&] { return !page->pollPassRunning() && test::cellText(list, 1, 4) == "204816"; }, kWaitMs));
        save(main, "receive-page.png");

        // The statistics window is opened through its menu entry, found by text, so the entry's
        // position in the menu does not matter.
        for (QAction* action : child<QMenu>(page, "收码操作")->actions()) {
            if (action->text() == QStringLiteral("收码统计")) {
                action->trigger();
            }
        }
        auto* statistics = test::topLevel<StatisticsWindow>();
        QVERIFY(statistics != nullptr);
        statistics->resize(760, 560);
        save(statistics, "statistics-window.png");
    }
};

QTEST_MAIN(ScreenshotsTest)
#include "Screenshots_qtest.moc"
