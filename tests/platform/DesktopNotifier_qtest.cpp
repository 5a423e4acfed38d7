// Desktop notifications over a real session bus: a private dbus-daemon with a small stand-in for
// the freedesktop notification service on it.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QTest>

#include "platform/gui/Notifier.h"
#include "support/Waits.h"
#include "support/gui/PrivateBus.h"

#include <algorithm>
#include <memory>

using namespace orvane;
using orvane::test::kWaitMs;

namespace {

// Doubles as the bus name that init() claims and the interface name of the signals in sendSignal,
// so it must stay equal to the Q_CLASSINFO text of FakeNotifications.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

// What a notification server gets, and the signals it sends back.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Notify fills this by aggregate initialisation, so the order of the fields must match the
    // order of the values there.
    struct Call {
        QString app, icon, summary, body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Call> calls;

public slots:
    // The id is computed after the call is recorded, so the first notification of a server gets 40
    // + 1 = 41, the second 42. init() makes a new server for each test, which is why the tests can
    // send signals for id 41 without reading it back.
    uint Notify(const QString& app, uint /*replaces*/, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int /*timeout*/)
    {
        calls.append({app, icon, summary, body, actions, hints});
        return 40 + static_cast<uint>(calls.size());
    }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
};

// Where the notifier sends what the service cannot take.
class Fallback final : public Notifier {
public:
    // Keeps the click handler instead of running it, so a test can play the click itself through
    // clicked(). A later notification replaces the handler, while the texts pile up in shown.
    void notify(const QString& title, const QString& body, std::function<void()> onClick) override
    {
        shown << title + QStringLiteral(": ") + body;
        clicked = std::move(onClick);
    }
    QStringList shown;
    std::function<void()> clicked;
};

class DesktopNotifierTest : public QObject {
    Q_OBJECT

private:
    test::PrivateBus bus_;
    QString address_;
    std::unique_ptr<FakeNotifications> server_;

    // Looks the connection up by name, so it works only between the connectToBus calls of
    // initTestCase and the disconnects of cleanupTestCase.
    QDBusConnection serviceBus() const { return QDBusConnection(QStringLiteral("service")); }

    // The argument types become the D-Bus signature of the signal, so ids are passed as unsigned
    // literals such as 41U. A failing QVERIFY leaves only this helper; the calling test runs on
    // but is marked as failed.
    void sendSignal(const char* name, const QVariantList& arguments) const
    {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, QString::fromLatin1(name));
        signal.setArguments(arguments);
        QVERIFY(serviceBus().send(signal));
    }

private slots:
    void initTestCase()
    {
        if (!bus_.start()) {
            QSKIP("dbus-daemon cannot be started here");
        }
        QVERIFY(!bus_.address().isEmpty());
        address_ = bus_.address();
        QVERIFY(QDBusConnection::connectToBus(address_, QStringLiteral("service")).isConnected());
        QVERIFY(QDBusConnection::connectToBus(address_, QStringLiteral("client")).isConnected());
        QGuiApplication::setDesktopFileName(QStringLiteral("org.orvane.Client"));
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        bus_.stop();
    }

    void init()
    {
        server_ = std::make_unique<FakeNotifications>();
        // The object is exported before the name is claimed: whoever sees the name on the bus
        // finds the object already answering.
        QVERIFY(serviceBus().registerObject(kPath, server_.get(), QDBusConnection::ExportAllSlots));
        QVERIFY(serviceBus().registerService(kService));
    }

    void cleanup()
    {
        // Undoes init() in reverse, the name first, and destroys the server only once the bus no
        // longer refers to it.
        serviceBus().unregisterService(kService);
        serviceBus().unregisterObject(kPath);
        server_.reset();
    }

    // The client's notifier joins the session bus only when it first has something to say: no bus
    // connection (nor its thread) at start-up.
    void theSessionBusIsJoinedAtTheFirstNotification()
    {
        // Has to be set before anything in this process asks for the session bus, because Qt opens
        // that connection once and then shares it. The other tests pass a connection explicitly
        // and do not depend on it.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
        const auto peers = [this] {
            // The bus gives each connection a unique name that starts with a colon, while claimed
            // names such as the service's do not. Counting the colon names therefore counts
            // connections, "service" and "client" included.
            const QStringList names = serviceBus().interface()->registeredServiceNames().value();
            return std::count_if(names.begin(), names.end(),
                                 [](const QString& name) { return name.startsWith(QLatin1Char(':')); });
        };
        const auto before = peers();
        DesktopNotifier notifier;
        QCOMPARE(peers(), before);
        notifier.notify(QStringLiteral("收到验证码"), QStringLiteral("123456"), {});
        QTRY_COMPARE_WITH_TIMEOUT(server_->calls.size(), 1, kWaitMs);
        QCOMPARE(peers(), before + 1);
    }

    void notificationReachesTheServiceAndItsClickRunsOnce()
    {
        DesktopNotifier notifier(QDBusConnection(QStringLiteral("client")));
        int clicked = 0;
        notifier.notify(QStringLiteral("收到验证码"), QStringLiteral("淘金商城 尾号5678：583920"),
                        [&] { ++clicked; });
        QTRY_COMPARE_WITH_TIMEOUT(server_->calls.size(), 1, kWaitMs);
        const FakeNotifications::Call& call = server_->calls.front();
        QCOMPARE(call.app, QStringLiteral("Orvane用户端"));
        QCOMPARE(call.summary, QStringLiteral("收到验证码"));
        QCOMPARE(call.body, QStringLiteral("淘金商城 尾号5678：583920"));
        QVERIFY(call.actions.contains(QStringLiteral("default")));
        QCOMPARE(call.hints.value(QStringLiteral("desktop-entry")).toString(),
                 QStringLiteral("org.orvane.Client"));
        // The server records the call before its reply is back at the notifier, so the count is
        // awaited on its own. The signals below make sense only once the notifier knows id 41.
        QTRY_COMPARE_WITH_TIMEOUT(notifier.showing(), std::size_t{1}, kWaitMs);

        // Another client's notification and another action are not ours.
        sendSignal("ActionInvoked", {99U, QStringLiteral("default")});
        sendSignal("ActionInvoked", {41U, QStringLiteral("reply")});
        // The bus keeps the order of messages from one sender, so when this click arrives the two
        // signals before it have already been handled.
        sendSignal("ActionInvoked", {41U, QStringLiteral("default")});
        QTRY_COMPARE_WITH_TIMEOUT(clicked, 1, kWaitMs);
        QCOMPARE(notifier.showing(), std::size_t{0});
        sendSignal("ActionInvoked", {41U, QStringLiteral("default")});
        // That nothing happens cannot be waited for, so the event loop gets a short time to
        // deliver the repeated signal before the count is checked.
        QTest::qWait(50);
        QCOMPARE(clicked, 1);
    }

    void aClosedNotificationIsForgotten()
    {
        DesktopNotifier notifier(QDBusConnection(QStringLiteral("client")));
        int clicked = 0;
        notifier.notify(QStringLiteral("a"), QStringLiteral("b"), [&] { ++clicked; });
        QTRY_COMPARE_WITH_TIMEOUT(notifier.showing(), std::size_t{1}, kWaitMs);
        sendSignal("NotificationClosed", {41U, 2U});
        QTRY_COMPARE_WITH_TIMEOUT(notifier.showing(), std::size_t{0}, kWaitMs);
        sendSignal("ActionInvoked", {41U, QStringLiteral("default")});
        QTest::qWait(50);
        QCOMPARE(clicked, 0);
    }

    void withoutTheServiceTheFallbackShowsIt()
    {
        Fallback fallback;
        DesktopNotifier notifier(QDBusConnection(QStringLiteral("client")), &fallback);
        notifier.notify(QStringLiteral("a"), QStringLiteral("b"), {});
        QTRY_COMPARE_WITH_TIMEOUT(server_->calls.size(), 1, kWaitMs);
        QCOMPARE(fallback.shown, QStringList());

        // Also destroys server_, so it must not be touched until init() at the end builds a new
        // one.
        cleanup(); // the service leaves the bus
        int clicked = 0;
        notifier.notify(QStringLiteral("收到验证码"), QStringLiteral("c"), [&] { ++clicked; });
        // Compared without waiting: the fallback has to be called before notify() returns.
        QCOMPARE(fallback.shown, QStringList{QStringLiteral("收到验证码: c")});
        fallback.clicked();
        QCOMPARE(clicked, 1);

        // Without any bus at all, the same.
        DesktopNotifier unconnected(QDBusConnection(QStringLiteral("no such connection")), &fallback);
        unconnected.notify(QStringLiteral("d"), QStringLiteral("e"), {});
        // One text from the missing service and one from the missing bus.
        QCOMPARE(fallback.shown.size(), 2);
        // Offscreen there is no tray: the built-in fallback shows nothing and nothing fails.
        DesktopNotifier(QDBusConnection(QStringLiteral("no such connection"))).notify({}, {}, {});
        // Puts the service back, so the regular cleanup() after this test finds the state it
        // expects.
        init();
    }
};

QTEST_MAIN(DesktopNotifierTest)
#include "DesktopNotifier_qtest.moc"
