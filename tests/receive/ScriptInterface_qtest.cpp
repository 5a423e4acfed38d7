// The receive tab's script interface on a private session bus, with the page and its settings
// against the sandbox: calls run the window's own commands (rows in the list widget, the
// platform's holds), signals report codes and numbers that leave, waits end with their code, their
// seconds or their number's departure, and every refusal has its name and the window's text.
#include "receive/ui/ScriptInterface.h"

#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "gui/GbkText.h"
#include "receive/ScriptRules.h"
#include "receive/ui/ReceivePage.h"
#include "settings/ui/SettingsPage.h"
#include "support/SandboxProcess.h"
#include "support/gui/ClientFixture.h"
#include "support/gui/ListView.h"
#include "support/gui/PrivateBus.h"

#include <algorithm>
#include <memory>
#include <optional>

using namespace orvane;
using orvane::support::SandboxHold;
using orvane::support::SandboxProcess;
using orvane::test::child;
using orvane::test::kWaitMs;

namespace {

const QString kService = QStringLiteral("org.orvane.Client1");
const QString kPath = QStringLiteral("/org/orvane/Client");
const QString kError = QStringLiteral("org.orvane.Client1.Error.");
const QString kScriptBus = QStringLiteral("script");
constexpr std::chrono::milliseconds kInterval{8000}; // the interval box of a new settings file

} // namespace

// The interface's signals as a script receives them, one text each.
class SignalLog : public QObject {
    Q_OBJECT
public:
    QStringList seen;

public slots:
    void numberObtained(const QString& project, const QString& number)
    {
        seen << QStringLiteral("obtained %1 %2").arg(project, number);
    }
    void codeArrived(const QString& project, const QString& number, const QString& code, const QString& sms)
    {
        seen << QStringLiteral("code %1 %2 %3 %4").arg(project, number, code, sms);
    }
    void numberLeft(const QString& project, const QString& number, const QString& reason)
    {
        seen << QStringLiteral("left %1 %2 %3").arg(project, number, reason);
    }
};

class ScriptInterfaceTest : public QObject {
    Q_OBJECT

private:
    test::PrivateBus bus_;
    std::unique_ptr<SandboxProcess> sandbox_;
    std::unique_ptr<test::PageFixture> fixture_;
    std::unique_ptr<SettingsPage> settings_;
    std::unique_ptr<ReceivePage> page_;
    SignalLog log_;

    static QDBusConnection scriptBus() { return QDBusConnection(kScriptBus); }
    QTableView* list() const { return child<QTableView>(page_.get(), "超级列表框1"); }
    QCheckBox* scriptBox() const { return child<QCheckBox>(settings_.get(), "选择框_脚本控制"); }

    QStringList shownNumbers() const
    {
        QStringList numbers;
        for (int row = 0; row < test::rowCount(list()); ++row) {
            numbers << test::cellText(list(), row, static_cast<int>(ReceiveColumn::Phone));
        }
        return numbers;
    }

    std::string stateOf(const QString& number) const
    {
        std::string state = "none";
        for (const SandboxHold& hold : sandbox_->holds()) {
            if (hold.phone == toGbk(number)) {
                state = hold.state;
            }
        }
        return state;
    }

    // A call as a script makes it, answered later.
    static QDBusPendingCall send(const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kService, method);
        message.setArguments(arguments);
        return scriptBus().asyncCall(message, 10 * kWaitMs);
    }

    // Waits for the reply, moving the manual clock over the pauses of the acquisition's worker.
    QDBusMessage replyOf(const QDBusPendingCall& pending) const
    {
        QDBusPendingCallWatcher watcher(pending);
        const bool answered = QTest::qWaitFor(
            [&] {
                if (fixture_->clock.sleepers() > 0) {
                    fixture_->clock.advance(std::chrono::milliseconds(200));
                }
                return watcher.isFinished();
            },
            kWaitMs);
        return answered ? watcher.reply() : QDBusMessage();
    }

    QDBusMessage call(const QString& method, const QVariantList& arguments = {}) const
    {
        return replyOf(send(method, arguments));
    }

    // "Error.Name: text" of an error reply, "ok" for any other, "no reply" when none came in time.
    static QString outcome(const QDBusMessage& reply)
    {
        if (reply.type() == QDBusMessage::InvalidMessage) {
            return QStringLiteral("no reply");
        }
        if (reply.type() != QDBusMessage::ErrorMessage) {
            return QStringLiteral("ok");
        }
        QString name = reply.errorName();
        return name.replace(kError, QStringLiteral("Error.")) + QStringLiteral(": ") + reply.errorMessage();
    }

    QStringList obtain(int count) const
    {
        const QDBusMessage reply = call(QStringLiteral("ObtainNumbers"), {QStringLiteral("1001"), count});
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toStringList()
                                                          : QStringList();
    }

    // One tick of the polling timer, and the pass it starts to its end.
    bool poll() const
    {
        fixture_->clock.advance(kInterval);
        return QTest::qWaitFor([&] { return !page_->pollPassRunning(); }, kWaitMs);
    }

private slots:
    void initTestCase()
    {
        if (!bus_.start()) {
            QSKIP("dbus-daemon cannot be started here");
        }
        QVERIFY(!bus_.address().isEmpty());
        const QByteArray address = bus_.address().toUtf8();
        // The page publishes on the session bus: this one.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QVERIFY(QDBusConnection::connectToBus(QString::fromUtf8(address), kScriptBus).isConnected());
        for (const auto& [name, slot] :
             {std::pair{"NumberObtained", SLOT(numberObtained(QString, QString))},
              std::pair{"CodeArrived", SLOT(codeArrived(QString, QString, QString, QString))},
              std::pair{"NumberLeft", SLOT(numberLeft(QString, QString, QString))}}) {
            QVERIFY(scriptBus().connect(kService, kPath, kService, QString::fromLatin1(name), &log_, slot));
        }
        sandbox_ = std::make_unique<SandboxProcess>();
        QVERIFY2(sandbox_->started(), sandbox_->error().c_str());
    }

    void cleanupTestCase()
    {
        sandbox_.reset();
        QDBusConnection::disconnectFromBus(kScriptBus);
        bus_.stop();
    }

    void init()
    {
        fixture_ = std::make_unique<test::PageFixture>(sandbox_->endpoints(), sandbox_->platform());
        QVERIFY(fixture_->logIn("demo01", "demo123456"));
        settings_ = std::make_unique<SettingsPage>(fixture_->context, fixture_->host);
        settings_->applySettings(*fixture_->context.settings().stored());
        page_ = std::make_unique<ReceivePage>(fixture_->context, fixture_->host);
        page_->show();
        page_->frameShown();
        QTRY_VERIFY_WITH_TIMEOUT(
            QDBusConnection::sessionBus().interface()->isServiceRegistered(kService).value(), kWaitMs);
        scriptBox()->setChecked(true);
        log_.seen.clear();
    }

    void cleanup()
    {
        page_.reset();
        settings_.reset();
        fixture_.reset();
    }

    void theSettingsBoxTurnsTheInterfaceOnAndOff()
    {
        scriptBox()->setChecked(false);
        QVERIFY(!fixture_->context.settings().ownOptions().scriptControl);
        const QString off = QStringLiteral(
            "Error.Disabled: 本机脚本控制没有开启，请在系统设置中勾选“允许本机脚本控制（D-Bus）”");
        for (const QString& method : {QStringLiteral("ListNumbers"), QStringLiteral("ReleaseAll")}) {
            QCOMPARE(outcome(call(method)), off);
        }
        QCOMPARE(outcome(call(QStringLiteral("ObtainNumbers"), {QStringLiteral("1001"), 1})), off);
        QCOMPARE(test::rowCount(list()), 0); // nothing was obtained
        // What the window does meanwhile is not announced.
        QVERIFY(page_->obtain(scriptAcquisition("1001", 1, {}, "8"),
                              [](const AcquisitionOutcome&, const TaskHold&) {}));
        QTRY_COMPARE_WITH_TIMEOUT(test::rowCount(list()), 1, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!page_->pollPassRunning(), kWaitMs);
        QTest::qWait(100);
        QCOMPARE(log_.seen, QStringList());
        scriptBox()->setChecked(true);
        QCOMPARE(outcome(call(QStringLiteral("ListNumbers"))), QStringLiteral("ok"));
        // Kept with the other options when the page saves.
        QTest::mouseClick(child<QPushButton>(settings_.get(), "按钮23"), Qt::LeftButton);
        QVERIFY(fixture_->context.settings().ownFile().load().scriptControl);
    }

    void obtainedNumbersAreTheReceiveListsRows()
    {
        const std::size_t holdsBefore = sandbox_->holds().size();
        const QStringList numbers = obtain(2);
        QCOMPARE(numbers.size(), 2);
        QCOMPARE(shownNumbers(), numbers);
        QCOMPARE(test::cellText(list(), 0, static_cast<int>(ReceiveColumn::Status)),
                 QStringLiteral("正在第1次获取短信"));
        QTRY_COMPARE_WITH_TIMEOUT(log_.seen,
                                  (QStringList{QStringLiteral("obtained 1001 ") + numbers[0],
                                               QStringLiteral("obtained 1001 ") + numbers[1]}),
                                  kWaitMs);
        const QDBusMessage listed = call(QStringLiteral("ListNumbers"));
        QCOMPARE(listed.signature(), QStringLiteral("a(ssssss)"));
        const QDBusArgument rows = listed.arguments().value(0).value<QDBusArgument>();
        QStringList texts;
        rows.beginArray();
        while (!rows.atEnd()) {
            QString number, project, location, status, code, sms;
            rows.beginStructure();
            rows >> number >> project >> location >> status >> code >> sms;
            rows.endStructure();
            texts << QStringList{number, project, status, code, sms}.join(QLatin1Char('|'));
        }
        rows.endArray();
        QCOMPARE(texts, (QStringList{numbers[0] + QStringLiteral("|1001|正在第1次获取短信||"),
                                     numbers[1] + QStringLiteral("|1001|正在第1次获取短信||")}));
        // A second acquisition is the button's: the waiting numbers go back first.
        const QStringList next = obtain(1);
        QCOMPARE(shownNumbers(), next);
        // The hold this test took (the platform may hand the number out again afterwards).
        const std::vector<SandboxHold> holds = sandbox_->holds();
        const auto taken =
            std::find_if(holds.begin() + static_cast<std::ptrdiff_t>(holdsBefore), holds.end(),
                         [&](const SandboxHold& hold) { return hold.phone == toGbk(numbers[0]); });
        QVERIFY(taken != holds.end());
        QCOMPARE(taken->state, std::string("released"));
        QTRY_VERIFY_WITH_TIMEOUT(log_.seen.contains(QStringLiteral("left 1001 %1 released").arg(numbers[1])),
                                 kWaitMs);
    }

    void aDeliveredCodeAnswersTheWaitAndIsSignalled()
    {
        const QString number = obtain(1).value(0);
        QDBusPendingCall wait = send(QStringLiteral("WaitForCode"), {number, 0u});
        QTRY_COMPARE_WITH_TIMEOUT(page_->scriptInterface().waiting(), std::size_t(1), kWaitMs);
        QVERIFY(sandbox_->deliver(toGbk(number), utf8ToGbk("【测试】您的验证码是583920，5分钟内有效")));
        QVERIFY(poll());
        const QDBusMessage reply = replyOf(wait);
        QCOMPARE(reply.arguments(),
                 (QVariantList{QStringLiteral("583920"),
                               QStringLiteral("【测试】您的验证码是583920，5分钟内有效")}));
        QCOMPARE(test::cellText(list(), 0, static_cast<int>(ReceiveColumn::Status)), QStringLiteral("成功"));
        QTRY_VERIFY_WITH_TIMEOUT(
            log_.seen.contains(
                QStringLiteral("code 1001 %1 583920 【测试】您的验证码是583920，5分钟内有效").arg(number)),
            kWaitMs);
        // Received: nothing more to release, as in the window.
        QCOMPARE(outcome(call(QStringLiteral("ReleaseNumber"), {number})),
                 QStringLiteral("Error.Refused: 已经获取成功的验证码，是无需释放的"));
        QCOMPARE(outcome(call(QStringLiteral("BlacklistNumber"), {number})),
                 QStringLiteral("Error.Refused: 已经获取成功的验证码，是无需加入黑名单的"));
        QCOMPARE(call(QStringLiteral("WaitForCode"), {number, 1u}).arguments().value(0).toString(),
                 QStringLiteral("583920"));
    }

    void releaseAndBlacklistTakeTheRowsOutAndEndTheirWaits()
    {
        const QStringList numbers = obtain(2);
        QCOMPARE(numbers.size(), 2);
        QDBusPendingCall firstWait = send(QStringLiteral("WaitForCode"), {numbers[0], 0u});
        QDBusPendingCall secondWait = send(QStringLiteral("WaitForCode"), {numbers[1], 0u});
        QTRY_COMPARE_WITH_TIMEOUT(page_->scriptInterface().waiting(), std::size_t(2), kWaitMs);

        QCOMPARE(outcome(call(QStringLiteral("ReleaseNumber"), {numbers[0]})), QStringLiteral("ok"));
        QCOMPARE(outcome(replyOf(firstWait)), QStringLiteral("Error.NumberLeft: 号码已释放"));
        QCOMPARE(shownNumbers(), QStringList{numbers[1]});
        QCOMPARE(outcome(call(QStringLiteral("BlacklistNumber"), {numbers[1]})), QStringLiteral("ok"));
        QCOMPARE(outcome(replyOf(secondWait)), QStringLiteral("Error.NumberLeft: 号码已加入黑名单"));
        QCOMPARE(shownNumbers(), QStringList());
        QCOMPARE(stateOf(numbers[0]), std::string("released"));
        QCOMPARE(stateOf(numbers[1]), std::string("blacklisted"));
        QTRY_VERIFY_WITH_TIMEOUT(
            log_.seen.contains(QStringLiteral("left 1001 %1 blacklisted").arg(numbers[1])), kWaitMs);
        QVERIFY2(log_.seen.contains(QStringLiteral("left 1001 %1 released").arg(numbers[0])),
                 qPrintable(log_.seen.join(QStringLiteral(" | "))));
        QCOMPARE(outcome(call(QStringLiteral("ReleaseNumber"), {numbers[0]})),
                 QStringLiteral("Error.NoSuchNumber: 接收列表中没有这个手机号"));
        // Release all gives back every number of the account and empties the list.
        const QString spare = obtain(1).value(0);
        QCOMPARE(shownNumbers(), QStringList{spare});
        QCOMPARE(call(QStringLiteral("ReleaseAll")).arguments(), QVariantList{QStringLiteral("操作成功")});
        QCOMPARE(shownNumbers(), QStringList());
        QCOMPARE(stateOf(spare), std::string("released"));
        QCOMPARE(outcome(call(QStringLiteral("ReleaseAll"))),
                 QStringLiteral("Error.Refused: 当前没有可以释放的手机号"));
    }

    void aWaitEndsAfterItsSecondsOrWhenItsNumberTimesOut()
    {
        const QString number = obtain(1).value(0);
        QDBusPendingCall shortWait = send(QStringLiteral("WaitForCode"), {number, 30u});
        QDBusPendingCall longWait = send(QStringLiteral("WaitForCode"), {number, 0u});
        QTRY_COMPARE_WITH_TIMEOUT(page_->scriptInterface().waiting(), std::size_t(2), kWaitMs);
        fixture_->clock.advance(std::chrono::seconds(29));
        QTest::qWait(50);
        QVERIFY(!QDBusPendingCallWatcher(shortWait).isFinished());
        fixture_->clock.advance(std::chrono::seconds(1));
        QCOMPARE(outcome(replyOf(shortWait)), QStringLiteral("Error.Timeout: 等待验证码超时"));

        // One minute at eight seconds a poll: the eighth poll gives the number back.
        child<QLineEdit>(settings_.get(), "编辑框_短信超时")->setText(QStringLiteral("1"));
        for (int tick = 0; tick < 8; ++tick) {
            QVERIFY(poll());
        }
        QCOMPARE(test::cellText(list(), 0, static_cast<int>(ReceiveColumn::Status)),
                 QStringLiteral("超时释放"));
        QCOMPARE(outcome(replyOf(longWait)), QStringLiteral("Error.NumberLeft: 号码已超时释放"));
        QTRY_VERIFY_WITH_TIMEOUT(log_.seen.contains(QStringLiteral("left 1001 %1 timed-out").arg(number)),
                                 kWaitMs);
        QCOMPARE(outcome(call(QStringLiteral("WaitForCode"), {number, 0u})),
                 QStringLiteral("Error.NumberLeft: 号码已超时释放"));
    }

    void aWaitGoesWithTheScriptThatAsked()
    {
        const QString number = obtain(1).value(0);
        {
            QDBusConnection gone = QDBusConnection::connectToBus(
                QString::fromUtf8(qgetenv("DBUS_SESSION_BUS_ADDRESS")), QStringLiteral("gone"));
            QDBusMessage message =
                QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("WaitForCode"));
            message.setArguments({number, 0u});
            gone.asyncCall(message, 10 * kWaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(page_->scriptInterface().waiting(), std::size_t(1), kWaitMs);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("gone"));
        QTRY_COMPARE_WITH_TIMEOUT(page_->scriptInterface().waiting(), std::size_t(0), kWaitMs);
        QCOMPARE(shownNumbers(), QStringList{number}); // the number stays, still waiting
    }

    void refusalsHaveTheirNamesAndTheWindowsTexts()
    {
        QCOMPARE(outcome(call(QStringLiteral("ObtainNumbers"), {QStringLiteral("1001"), 11})),
                 QStringLiteral("Error.Refused: 一次只能获取10个手机号"));
        QCOMPARE(outcome(call(QStringLiteral("ObtainNumbers"), {QString(), 1})),
                 QStringLiteral("Error.Refused: 请你先选择需要操作的项目！"));
        QCOMPARE(outcome(call(QStringLiteral("WaitForCode"), {QStringLiteral("13800000000"), 5u})),
                 QStringLiteral("Error.NoSuchNumber: 接收列表中没有这个手机号"));
        QCOMPARE(test::rowCount(list()), 0);

        // While an acquisition runs (its worker pausing between two numbers), another is refused.
        QDBusPendingCall running = send(QStringLiteral("ObtainNumbers"), {QStringLiteral("1001"), 2});
        QTRY_VERIFY_WITH_TIMEOUT(fixture_->clock.sleepers() > 0, kWaitMs);
        QCOMPARE(outcome(call(QStringLiteral("ObtainNumbers"), {QStringLiteral("1001"), 1})),
                 QStringLiteral("Error.Busy: 上一次操作还没有完成，请稍后再试"));
        QCOMPARE(replyOf(running).arguments().value(0).toStringList().size(), 2);

        // The platform stopped: the window's network failure.
        sandbox_->stop();
        QCOMPARE(outcome(call(QStringLiteral("ReleaseAll"))),
                 QStringLiteral("Error.Network: 网络连接失败，请检查网络后重试"));
        sandbox_ = std::make_unique<SandboxProcess>();
        QVERIFY2(sandbox_->started(), sandbox_->error().c_str());

        test::changeLogin(fixture_->context, [](LoginState& login) { login.token.clear(); });
        QCOMPARE(outcome(call(QStringLiteral("ListNumbers"))),
                 QStringLiteral("Error.NotLoggedIn: 请先登录Orvane用户端"));
    }
};

QTEST_MAIN(ScriptInterfaceTest)
#include "ScriptInterface_qtest.moc"
