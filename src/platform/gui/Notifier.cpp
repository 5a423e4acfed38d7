#include "platform/gui/Notifier.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QVariantMap>

namespace orvane {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");
constexpr int kServerDecidesTimeout = -1;

} // namespace

TrayNotifier::TrayNotifier() = default;
TrayNotifier::~TrayNotifier() = default;

void TrayNotifier::notify(const QString& title, const QString& body, std::function<void()> clicked)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return; // nowhere to show it: the sound and the list remain
    }
    if (!tray_) {
        tray_ = std::make_unique<QSystemTrayIcon>(QGuiApplication::windowIcon());
        connect(tray_.get(), &QSystemTrayIcon::messageClicked, this, [this] {
            if (clicked_) {
                clicked_();
            }
        });
        tray_->show();
    }
    clicked_ = std::move(clicked);
    tray_->showMessage(title, body);
}

DesktopNotifier::DesktopNotifier() : tray_(std::make_unique<TrayNotifier>()), fallback_(tray_.get()) {}

DesktopNotifier::DesktopNotifier(QDBusConnection bus, Notifier* fallback)
    : bus_(std::move(bus)), tray_(fallback == nullptr ? std::make_unique<TrayNotifier>() : nullptr),
      fallback_(fallback == nullptr ? tray_.get() : fallback)
{
}

DesktopNotifier::~DesktopNotifier() = default;

QDBusConnection& DesktopNotifier::bus()
{
    if (!listening_) {
        listening_ = true;
        if (!bus_) {
            bus_ = QDBusConnection::sessionBus();
        }
        if (bus_->isConnected()) {
            bus_->connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                          SLOT(actionInvoked(uint, QString)));
            bus_->connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                          SLOT(notificationClosed(uint, uint)));
        }
    }
    return *bus_;
}

bool DesktopNotifier::serviceRunning()
{
    const QDBusConnectionInterface* names = bus().isConnected() ? bus().interface() : nullptr;
    return names != nullptr && names->isServiceRegistered(kService).value();
}

void DesktopNotifier::notify(const QString& title, const QString& body, std::function<void()> clicked)
{
    if (!serviceRunning()) {
        fallback_->notify(title, body, std::move(clicked));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QString entry = QGuiApplication::desktopFileName();
    QVariantMap hints;
    if (!entry.isEmpty()) {
        hints.insert(QStringLiteral("desktop-entry"), entry);
    }
    // The "default" action is what a click on the notification itself invokes.
    call << QStringLiteral("Orvane用户端") << 0U << entry << title << body
         << QStringList{kDefaultAction, QStringLiteral("查看")} << hints << kServerDecidesTimeout;
    // Asynchronous: a service that hangs never holds up the window.
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, title, body, clicked = std::move(clicked)](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<uint> reply = *finished;
                if (reply.isValid()) {
                    shown_[reply.value()] = clicked;
                } else {
                    fallback_->notify(title, body, clicked); // the service refused or went away
                }
                finished->deleteLater();
            });
}

void DesktopNotifier::actionInvoked(uint id, const QString& action)
{
    const auto found = shown_.find(id);
    if (found == shown_.end() || action != kDefaultAction) {
        return;
    }
    const std::function<void()> clicked = found->second;
    shown_.erase(found);
    if (clicked) {
        clicked();
    }
}

void DesktopNotifier::notificationClosed(uint id, uint /*reason*/)
{
    shown_.erase(id);
}

} // namespace orvane
