// The record pages and the submission window in the main window: each page at its place, its date
// boxes on today, "添加新项目" opening the submission window, and "纠正验证码…" on an SMS record
// correcting its code through the receive tab's window and showing the rule on the settings page.
#include <QAction>
#include <QDateEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "app/MainWindow.h"
#include "gui/GbkText.h"
#include "gui/PageHost.h"
#include "projects/ui/AddProjectWindow.h"
#include "receive/NumberJournal.h"
#include "receive/ui/CodeCorrectionWindow.h"
#include "records/ui/FundsPage.h"
#include "records/ui/ReferralPage.h"
#include "records/ui/SmsRecordsPage.h"
#include "records/ui/StatisticsPage.h"
#include "records/ui/WithdrawalsPage.h"
#include "support/JournalClock.h"
#include "support/ScriptedPlatform.h"
#include "support/gui/ClientFixture.h"
#include "support/gui/ListView.h"
#include "support/gui/SessionLogin.h"

#include <filesystem>

using namespace orvane;

class RecordWiringTest : public QObject {
    Q_OBJECT

private slots:
    void pagesAndSubmissionWindowInTheMainWindow()
    {
        test::ScriptedPlatform platform;
        test::ClientFixture fixture(test::configFor(platform.endpoints()));
        fixture.context.useEndpoints(platform.endpoints());
        QVERIFY(test::logInWithAnswer(fixture.context,
                                      "yes</br>api01</br>token01</br>" + toGbk(QStringLiteral("开发用户")),
                                      "demo01", "demo123456"));
        fixture.store.prepare();
        fixture.context.settings().load();
        auto* window = new MainWindow(fixture.context);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();

        QVERIFY(qobject_cast<FundsPage*>(window->page(PageHost::Page::Funds)) != nullptr);
        QVERIFY(qobject_cast<SmsRecordsPage*>(window->page(PageHost::Page::SmsRecords)) != nullptr);
        QVERIFY(qobject_cast<StatisticsPage*>(window->page(PageHost::Page::Statistics)) != nullptr);
        QVERIFY(qobject_cast<WithdrawalsPage*>(window->page(PageHost::Page::Withdrawals)) != nullptr);
        QVERIFY(qobject_cast<ReferralPage*>(window->page(PageHost::Page::Referral)) != nullptr);
        for (const char* box : {"日期框1", "日期框2", "日期框3", "日期框4"}) {
            QCOMPARE(test::child<QDateEdit>(window, box)->date(), QDate::currentDate());
        }

        QTest::mouseClick(test::child<QPushButton>(window, "按钮10"), Qt::LeftButton);
        auto* submission = window->findChild<AddProjectWindow*>();
        QVERIFY(submission != nullptr);
        QVERIFY(submission->isVisible());
        QVERIFY(submission->isWindow());
    }

    void aRecordsCodeIsCorrectedThroughTheReceiveTab()
    {
        const QString sms =
            QStringLiteral("【淘金商城】您于2024-03-15申请登录，验证码为771204，10分钟内有效。");
        test::ScriptedPlatform platform([&](const test::PlatformCall& call) -> std::string {
            if (call.name == "?u=getsms") {
                return "1</br>淘金商城</td>13900000011</td>0.50</td>2024-03-15 14:05:33</td>" +
                       sms.toStdString() + "</br>";
            }
            return call.family == "sealed" ? "[1001]淘金商城(0.5)|收验证码" : "";
        });
        test::ClientFixture fixture(test::configFor(platform.endpoints()));
        fixture.context.useEndpoints(platform.endpoints());
        QVERIFY(test::logInWithAnswer(fixture.context,
                                      "yes</br>api01</br>token01</br>" + toGbk(QStringLiteral("开发用户")),
                                      "demo01", "demo123456"));
        fixture.store.prepare();
        {
            // The number was obtained for project 1001 by this client.
            NumberJournal journal(std::filesystem::path(fixture.store.path()).parent_path().string(),
                                  support::fixedJournalSeconds);
            const std::optional<std::int64_t> id =
                journal.add("1001", toGbk(QStringLiteral("淘金商城")), "13900000011", 1'760'000'000);
            QVERIFY(id);
            QVERIFY(journal.setReceived(*id, "2024", 1'760'000'030, toGbk(sms)));
        }
        fixture.context.settings().load();
        auto* window = new MainWindow(fixture.context);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        auto* records = qobject_cast<SmsRecordsPage*>(window->page(PageHost::Page::SmsRecords));
        QTest::mouseClick(test::child<QPushButton>(records, "使用查询"), Qt::LeftButton);
        auto* list = test::child<QTableView>(records, "超级列表框7");
        QTRY_COMPARE_WITH_TIMEOUT(test::rowCount(list), 1, test::kWaitMs);
        list->selectRow(0);

        auto* entry = test::child<QAction>(records, "纠正验证码");
        emit test::child<QMenu>(records, "短信记录导出")->aboutToShow();
        QVERIFY(entry->isEnabled());
        entry->trigger();
        CodeCorrectionWindow* correction = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((correction = test::topLevel<CodeCorrectionWindow>()) != nullptr,
                                 test::kWaitMs);
        QCOMPARE(correction->parentWidget(), window);
        QTRY_VERIFY_WITH_TIMEOUT(correction->previewReady(), test::kWaitMs);
        auto* text = test::child<QPlainTextEdit>(correction, "编辑框_纠正短信");
        QCOMPARE(text->toPlainText(), sms);
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(sms.indexOf(QStringLiteral("771204")));
        cursor.setPosition(sms.indexOf(QStringLiteral("771204")) + 6, QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
        QTest::mouseClick(test::child<QPushButton>(correction, "按钮_纠正保存"), Qt::LeftButton);

        // The project came from the journal; the settings page shows the rule when it is built.
        const std::vector<CodeRule> rules = fixture.store.listRules();
        QCOMPARE(rules.size(), std::size_t(1));
        QCOMPARE(rules[0].sid, std::string("1001"));
        QCOMPARE(fixture.clipboard.copied.last(), QStringLiteral("771204"));
        auto* ruleList = test::child<QTableView>(window->page(PageHost::Page::Settings), "超级列表框11");
        QCOMPARE(test::rowCount(ruleList), 1);
        QCOMPARE(test::cellText(ruleList, 0, 1), QStringLiteral("1001"));

        // Built now, the settings page follows the next saved rule at once.
        list->selectRow(0);
        entry->trigger();
        QTRY_VERIFY_WITH_TIMEOUT((correction = test::topLevel<CodeCorrectionWindow>()) != nullptr,
                                 test::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(correction->previewReady(), test::kWaitMs);
        text = test::child<QPlainTextEdit>(correction, "编辑框_纠正短信");
        cursor = text->textCursor();
        cursor.setPosition(sms.indexOf(QStringLiteral("2024")));
        cursor.setPosition(sms.indexOf(QStringLiteral("2024")) + 4, QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
        fixture.messages.setNextAnswer(MessageAnswer::Ok);
        QTest::mouseClick(test::child<QPushButton>(correction, "按钮_纠正保存"), Qt::LeftButton);
        QCOMPARE(test::rowCount(ruleList), 1);
        QCOMPARE(test::cellText(ruleList, 0, 2), QStringLiteral("【淘金商城】您于"));
    }
};

QTEST_MAIN(RecordWiringTest)
#include "RecordWiring_qtest.moc"
