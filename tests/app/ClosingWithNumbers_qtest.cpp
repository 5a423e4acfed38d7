// Closing the main window while numbers still wait for their code, against the running sandbox:
// "是" releases them before the client ends, "否" keeps them in the journal for the next start.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/MainWindow.h"
#include "gui/GbkText.h"
#include "receive/NumberJournal.h"
#include "receive/ui/ReceivePage.h"
#include "support/JournalClock.h"
#include "support/SandboxProcess.h"
#include "support/gui/ClientFixture.h"
#include "support/gui/ListView.h"

using namespace orvane;
using orvane::support::SandboxProcess;
using orvane::test::child;
using orvane::test::kWaitMs;

class ClosingWithNumbersTest : public QObject {
    Q_OBJECT

private slots:
    void closingAsksWhatBecomesOfWaitingNumbers_data()
    {
        QTest::addColumn<bool>("release");
        QTest::newRow("是: released, then the client ends") << true;
        QTest::newRow("否: kept for the next start") << false;
    }

    void closingAsksWhatBecomesOfWaitingNumbers()
    {
        QFETCH(bool, release);
        SandboxProcess sandbox;
        QVERIFY2(sandbox.started(), sandbox.error().c_str());
        test::ClientFixture fixture(test::configFor(sandbox.endpoints(), sandbox.platform()));
        fixture.store.prepare();
        fixture.context.settings().load();
        fixture.context.useEndpoints(sandbox.endpoints());
        QVERIFY(fixture.logIn("demo01", "demo123456"));
        auto* window = new MainWindow(fixture.context);
        window->show();
        auto* page = window->findChild<ReceivePage*>();
        auto* projects = child<QComboBox>(page, "收码_项目");
        QVERIFY(QTest::qWaitFor([&] { return projects->count() > 1; }, kWaitMs));
        projects->setCurrentIndex(projects->findText(QStringLiteral("[1001]"), Qt::MatchStartsWith));
        child<QLineEdit>(page, "编辑框4")->setText(QStringLiteral("1"));
        auto* obtain = child<QPushButton>(page, "按钮3");
        QTest::mouseClick(obtain, Qt::LeftButton);
        QVERIFY(fixture.finish(obtain));
        const std::string number = toGbk(test::cellText(child<QTableView>(page, "超级列表框1"), 0, 1));
        QCOMPARE(page->waitingNumbers(), std::size_t{1});

        fixture.messages.setNextAnswer(MessageAnswer::Ok);
        fixture.messages.setNextAnswer(release ? MessageAnswer::Yes : MessageAnswer::No);
        window->close();
        QCOMPARE(fixture.messages.last().text,
                 QStringLiteral("还有1个号码正在等待验证码。\n"
                                "是：现在释放这些号码后退出；否：保留它们，下次启动后继续接收验证码。"));
        QTRY_COMPARE_WITH_TIMEOUT(fixture.exitCodes, std::vector<int>{0}, kWaitMs);
        std::string state;
        for (const support::SandboxHold& hold : sandbox.holds()) {
            if (hold.phone == number) {
                state = hold.state;
            }
        }
        QCOMPARE(state, std::string(release ? "released" : "waiting"));
        const std::vector<JournalEntry> entries =
            NumberJournal(fixture.runDir(), support::fixedJournalSeconds).entries();
        QCOMPARE(entries.size(), std::size_t{1});
        QVERIFY(entries[0].state == (release ? JournalState::Released : JournalState::Waiting));
    }
};

QTEST_MAIN(ClosingWithNumbersTest)
#include "ClosingWithNumbers_qtest.moc"
