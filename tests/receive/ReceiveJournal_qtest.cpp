// The receive tab across restarts and behind other windows, against the running sandbox: numbers
// left waiting come back with the next start and receive their codes, numbers older than the
// time-out are released at start, and a code that arrives while the window is not active is
// announced once by a desktop notification that brings the window back.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "gui/GbkText.h"
#include "receive/NumberJournal.h"
#include "receive/ReceiveStatus.h"
#include "receive/ui/ReceivePage.h"
#include "settings/ui/SettingsPage.h"
#include "store/SqliteHandle.h"
#include "support/JournalClock.h"
#include "support/SandboxProcess.h"
#include "support/gui/ClientFixture.h"
#include "support/gui/ListView.h"

#include <memory>
#include <optional>

using namespace orvane;
using orvane::support::SandboxProcess;
using orvane::test::child;
using orvane::test::kWaitMs;
using orvane::test::rowCount;

namespace {

constexpr std::chrono::milliseconds kInterval{8000}; // the interval box of a new settings file

} // namespace

class ReceiveJournalTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SandboxProcess> sandbox_;
    std::unique_ptr<test::PageFixture> fixture_;
    std::unique_ptr<SettingsPage> settings_;
    std::unique_ptr<ReceivePage> page_;

    QTableView* list() const { return child<QTableView>(page_.get(), "超级列表框1"); }
    QComboBox* projects() const { return child<QComboBox>(page_.get(), "收码_项目"); }
    QString cell(int row, ReceiveColumn column) const
    {
        return test::cellText(list(), row, static_cast<int>(column));
    }
    QString phone(int row) const { return cell(row, ReceiveColumn::Phone); }

    std::string stateOf(const QString& number) const
    {
        std::string state = "none";
        for (const support::SandboxHold& hold : sandbox_->holds()) {
            if (hold.phone == toGbk(number)) {
                state = hold.state;
            }
        }
        return state;
    }

    // The client starting (again) on the same run directory: the main window shows its pages.
    void start()
    {
        page_ = std::make_unique<ReceivePage>(fixture_->context, fixture_->host);
        page_->resize(1000, 600);
        page_->show();
        page_->frameShown();
        QTRY_VERIFY_WITH_TIMEOUT(projects()->count() > 1, kWaitMs);
    }

    bool obtain(const QString& projectId, int count) const
    {
        projects()->setCurrentIndex(
            projects()->findText(QStringLiteral("[%1]").arg(projectId), Qt::MatchStartsWith));
        child<QLineEdit>(page_.get(), "编辑框4")->setText(QString::number(count));
        auto* button = child<QPushButton>(page_.get(), "按钮3");
        QTest::mouseClick(button, Qt::LeftButton);
        return fixture_->finish(button);
    }

    bool poll() const
    {
        fixture_->clock.advance(kInterval);
        return QTest::qWaitFor([&] { return !page_->pollPassRunning(); }, kWaitMs);
    }

    bool deliver(const QString& number, const char* text) const
    {
        return sandbox_->deliver(toGbk(number), utf8ToGbk(text));
    }

    std::vector<JournalEntry> journal() const
    {
        return NumberJournal(fixture_->runDir(), support::fixedJournalSeconds).entries();
    }

    static bool activate(QWidget& window)
    {
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window, kWaitMs);
    }

private slots:
    void init()
    {
        sandbox_ = std::make_unique<SandboxProcess>();
        QVERIFY2(sandbox_->started(), sandbox_->error().c_str());
        fixture_ = std::make_unique<test::PageFixture>(sandbox_->endpoints(), sandbox_->platform());
        QVERIFY(fixture_->logIn("demo01", "demo123456"));
        settings_ = std::make_unique<SettingsPage>(fixture_->context, fixture_->host);
        settings_->applySettings(*fixture_->context.settings().stored());
        start();
    }

    void cleanup()
    {
        page_.reset();
        settings_.reset();
        fixture_.reset();
        sandbox_.reset();
    }

    void waitingNumbersComeBackAfterTheClientWentAndReceiveTheirCodes()
    {
        QVERIFY(obtain(QStringLiteral("1001"), 2));
        const QStringList numbers{phone(0), phone(1)};
        page_.reset(); // gone without giving them back, as a killed client
        QCOMPARE(stateOf(numbers[0]), std::string("waiting"));

        start();
        QCOMPARE(rowCount(list()), 2);
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(phone(row), numbers[row]);
            QCOMPARE(cell(row, ReceiveColumn::Status), fromGbk(waitingStatus(1)));
            QCOMPARE(cell(row, ReceiveColumn::ProjectId), QStringLiteral("1001"));
        }
        QVERIFY(deliver(numbers[0], "【测试】您的验证码是 246810，5分钟内有效"));
        QVERIFY(deliver(numbers[1], "验证码：97531，请勿泄露"));
        QVERIFY(poll());
        QTRY_COMPARE_WITH_TIMEOUT(cell(1, ReceiveColumn::Code), QStringLiteral("97531"), kWaitMs);
        QCOMPARE(cell(0, ReceiveColumn::Code), QStringLiteral("246810"));

        const std::vector<JournalEntry> entries = journal();
        QCOMPARE(entries.size(), std::size_t{2});
        QVERIFY(entries[0].state == JournalState::Received);
        QCOMPARE(entries[0].code, std::string("246810"));
        QCOMPARE(entries[1].code, std::string("97531"));
        QVERIFY(fromGbk(entries[0].projectName).startsWith(QStringLiteral("淘金商城")));

        // Received numbers do not come back.
        page_.reset();
        start();
        QCOMPARE(rowCount(list()), 0);
    }

    void numbersOlderThanTheTimeOutAreReleasedAtStart()
    {
        QVERIFY(obtain(QStringLiteral("1001"), 1));
        const QString number = phone(0);
        page_.reset();
        {
            SqliteDatabase file(
                (std::filesystem::path(fixture_->runDir()) / NumberJournal::kFileName).string(),
                SQLITE_OPEN_READWRITE);
            // The settings file's time-out is 10 minutes.
            QVERIFY(file.execute("update numbers set obtained_at = obtained_at - 601"));
        }
        start();
        QCOMPARE(rowCount(list()), 0);
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(number), std::string("released"), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(journal().front().state == JournalState::TimedOut, kWaitMs);
    }

    void aJournalThatCannotBeOpenedAtStartIsTriedAgainAndItsNumbersComeBack()
    {
        QVERIFY(obtain(QStringLiteral("1001"), 2));
        const QStringList numbers{phone(0), phone(1)};
        page_.reset();
        {
            // Another program holds the journal while the client starts: it goes on without it.
            SqliteDatabase other(
                (std::filesystem::path(fixture_->runDir()) / NumberJournal::kFileName).string(),
                SQLITE_OPEN_READWRITE);
            QVERIFY(other.execute("pragma locking_mode = exclusive"));
            QVERIFY(other.execute("begin exclusive"));
            start();
            QCOMPARE(rowCount(list()), 0);
            QTRY_COMPARE_WITH_TIMEOUT(fixture_->shownTexts().size(), qsizetype{1}, kWaitMs);
            QVERIFY2(fixture_->shownTexts().front().startsWith(
                         QStringLiteral("号码记录（Orvane.journal）暂时无法打开")),
                     qPrintable(fixture_->shownTexts().front()));
            fixture_->clock.advance(std::chrono::minutes(1));
            QTest::qWait(100);
            QCOMPARE(rowCount(list()), 0);
            QVERIFY(other.execute("commit"));
        }
        // A minute later the numbers are back, and the journal is said unavailable only once.
        fixture_->clock.advance(std::chrono::minutes(1));
        QTRY_COMPARE_WITH_TIMEOUT(rowCount(list()), 2, kWaitMs);
        QCOMPARE(phone(0), numbers[0]);
        QCOMPARE(phone(1), numbers[1]);
        QCOMPARE(fixture_->shownTexts().size(), qsizetype{1});
        QVERIFY(deliver(phone(0), "验证码：97531，请勿泄露"));
        QVERIFY(poll());
        QTRY_COMPARE_WITH_TIMEOUT(cell(0, ReceiveColumn::Code), QStringLiteral("97531"), kWaitMs);
    }

    void closingCanReleaseTheWaitingNumbersFirst()
    {
        QVERIFY(obtain(QStringLiteral("1001"), 2));
        QVERIFY(deliver(phone(0), "验证码：97531，请勿泄露"));
        QVERIFY(poll());
        QTRY_COMPARE_WITH_TIMEOUT(cell(0, ReceiveColumn::Code), QStringLiteral("97531"), kWaitMs);
        QCOMPARE(page_->waitingNumbers(), std::size_t{1});
        const QString waitingNumber = phone(1);

        bool done = false;
        page_->releaseWaiting([&] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, kWaitMs);
        QCOMPARE(stateOf(waitingNumber), std::string("released"));
        QCOMPARE(page_->waitingNumbers(), std::size_t{0});
        const std::vector<JournalEntry> entries = journal();
        QVERIFY(entries[0].state == JournalState::Received);
        QVERIFY(entries[1].state == JournalState::Released);

        // Nothing comes back at the next start.
        page_.reset();
        start();
        QCOMPARE(rowCount(list()), 0);
    }

    void aCodeBehindAnotherWindowIsAnnouncedOnceAndTheClickBringsTheWindowBack()
    {
        QVERIFY(obtain(QStringLiteral("1001"), 2));
        QWidget other;
        other.show();
        QVERIFY(activate(other));
        QVERIFY(deliver(phone(0), "您的验证码是 246810，5分钟内有效"));
        QVERIFY(poll());
        QTRY_COMPARE_WITH_TIMEOUT(fixture_->notifier.shown.size(), std::size_t{1}, kWaitMs);
        const test::RecordingNotifier::Shown& shown = fixture_->notifier.shown.front();
        QCOMPARE(shown.title, QStringLiteral("收到验证码"));
        QVERIFY2(shown.body.startsWith(QStringLiteral("淘金商城")), qPrintable(shown.body));
        QVERIFY2(shown.body.endsWith(QStringLiteral(" 尾号%1：246810").arg(phone(0).right(4))),
                 qPrintable(shown.body));
        QVERIFY(poll());
        QCOMPARE(fixture_->notifier.shown.size(), std::size_t{1});

        fixture_->notifier.clickLast();
        QVERIFY(QTest::qWaitForWindowActive(page_.get(), kWaitMs));
        QVERIFY(deliver(phone(1), "验证码：97531，请勿泄露"));
        QVERIFY(poll());
        QTRY_COMPARE_WITH_TIMEOUT(cell(1, ReceiveColumn::Code), QStringLiteral("97531"), kWaitMs);
        QCOMPARE(fixture_->notifier.shown.size(), std::size_t{1});

        // Switched off on the settings page (and stored by its save button): no more notifications.
        auto* option = child<QCheckBox>(settings_.get(), "选择框_桌面通知");
        QVERIFY(option->isChecked());
        option->setChecked(false);
        QTest::mouseClick(child<QPushButton>(settings_.get(), "按钮23"), Qt::LeftButton);
        QVERIFY(!fixture_->context.settings().ownFile().load().notifyCodes);
        QVERIFY(obtain(QStringLiteral("1001"), 1));
        QVERIFY(activate(other));
        QVERIFY(deliver(phone(0), "验证码：1357，请勿泄露"));
        QVERIFY(poll());
        QTRY_COMPARE_WITH_TIMEOUT(cell(0, ReceiveColumn::Code), QStringLiteral("1357"), kWaitMs);
        QCOMPARE(fixture_->notifier.shown.size(), std::size_t{1});
    }
};

QTEST_MAIN(ReceiveJournalTest)
#include "ReceiveJournal_qtest.moc"
