#pragma once
// Desktop notifications: a short message outside the client's windows. Notifier is the seam the
// pages call (tests record it); DesktopNotifier sends to the freedesktop notification service on
// the session bus and, where no such service runs, shows a tray message instead.
#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QSystemTrayIcon;

namespace orvane {

class Notifier {
public:
    virtual ~Notifier() = default;
    // GUI thread only. clicked runs on the GUI thread when the user clicks the notification.
    virtual void notify(const QString& title, const QString& body, std::function<void()> clicked) = 0;
};

// A message from the tray icon, where the desktop has a tray; nothing otherwise.
class TrayNotifier final : public QObject, public Notifier {
    Q_OBJECT
public:
    TrayNotifier();
    ~TrayNotifier() override;
    void notify(const QString& title, const QString& body, std::function<void()> clicked) override;

private:
    std::unique_ptr<QSystemTrayIcon> tray_;
    std::function<void()> clicked_; // of the last message
};

class DesktopNotifier final : public QObject, public Notifier {
    Q_OBJECT
public:
    // Looks for the notification service on the session bus, connecting on the first notification
    // (the bus's library and thread are not needed before).
    DesktopNotifier();
    // bus: where the notification service is looked for (tests give their own).
    // fallback: where a notification goes while no service runs (a TrayNotifier when null).
    explicit DesktopNotifier(QDBusConnection bus, Notifier* fallback = nullptr);
    ~DesktopNotifier() override;

    void notify(const QString& title, const QString& body, std::function<void()> clicked) override;

    // Notifications the service has accepted and not yet reported clicked or closed.
    std::size_t showing() const { return shown_.size(); }

private slots:
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

private:
    // The bus, connected and listening to the service's signals from the first call on.
    QDBusConnection& bus();
    bool serviceRunning();

    std::optional<QDBusConnection> bus_; // none until the first notification
    bool listening_ = false;
    std::map<uint, std::function<void()>> shown_; // notifications the service still shows
    std::unique_ptr<TrayNotifier> tray_;          // the fallback when none was given
    Notifier* fallback_;
};

} // namespace orvane
