// The record pages and the submission window in the main window: each page at its place, its date
// boxes on today, and "添加新项目" opening the submission window.
#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "app/MainWindow.h"
#include "gui/GbkText.h"
#include "gui/PageHost.h"
#include "projects/ui/AddProjectWindow.h"
#include "records/ui/FundsPage.h"
#include "records/ui/ReferralPage.h"
#include "records/ui/SmsRecordsPage.h"
#include "records/ui/StatisticsPage.h"
#include "records/ui/WithdrawalsPage.h"
#include "support/ScriptedPlatform.h"
#include "support/gui/ClientFixture.h"
#include "support/gui/SessionLogin.h"

using namespace orvane;

// Logs in against a scripted platform, builds the real main window on the resulting context and
// inspects it as a user would see it. The order matters: the login and the loaded settings go into
// the context that the window is constructed with. The single test then walks the record pages and
// their date boxes and finishes by opening the submission window with a click.
class RecordWiringTest : public QObject {
    Q_OBJECT

private slots:
    void pagesAndSubmissionWindowInTheMainWindow()
    {
        test::ScriptedPlatform platform;
        test::ClientFixture fixture(test::configFor(platform.endpoints()));
        fixture.context.endpoints = platform.endpoints();
        QVERIFY(test::logInWithAnswer(fixture.context,
                                      "yes</br>api01</br>token01</br>" + toGbk(QStringLiteral("开发用户")),
                                      "demo01", "demo123456"));
        fixture.store.prepare();
        fixture.context.loadSettings();
        auto* window = new MainWindow(fixture.context);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();

        // qobject_cast gives null for a missing page as well as for a page of another class, so
        // one check covers both an empty place and a wrong order.
        QVERIFY(qobject_cast<FundsPage*>(window->page(PageHost::FundsPage)) != nullptr);
        QVERIFY(qobject_cast<SmsRecordsPage*>(window->page(PageHost::SmsRecordsPage)) != nullptr);
        QVERIFY(qobject_cast<StatisticsPage*>(window->page(PageHost::StatisticsPage)) != nullptr);
        QVERIFY(qobject_cast<WithdrawalsPage*>(window->page(PageHost::WithdrawalsPage)) != nullptr);
        QVERIFY(qobject_cast<ReferralPage*>(window->page(PageHost::ReferralPage)) != nullptr);
        for (const char* box : {"日期框1", "日期框2", "日期框3", "日期框4"}) {
            QCOMPARE(test::child<QDateEdit>(window, box)->date(), QDate::currentDate());
        }

        QTest::mouseClick(test::child<QPushButton>(window, "按钮10"), Qt::LeftButton);
        // The lookup follows the click without any waiting, so the click handler must create the
        // window at once and keep it among the main window's descendants, where findChild
        // searches.
        auto* submission = window->findChild<AddProjectWindow*>();
        QVERIFY(submission != nullptr);
        QVERIFY(submission->isVisible());
        // A child widget can be visible inside its parent too; isWindow() tells a separate
        // top-level window from an embedded one.
        QVERIFY(submission->isWindow());
    }
};

QTEST_MAIN(RecordWiringTest)
#include "RecordWiring_qtest.moc"
