#pragma once
// The receive tab for local scripts: the object /org/orvane/Client with the interface
// org.orvane.Client1 (packaging/dbus/org.orvane.Client1.xml) under the name org.orvane.Client1
// on the user's session bus. Each method runs the window's own command (the page's acquisition,
// the list's operations), so rows appear in the list and the journal as for a click; only the
// message box is replaced by the reply. Replies to commands that take a worker are delayed
// until it has ended, never waited for. While the settings keep the interface off, every call
// is refused and no signal is sent.
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>

#include "receive/ListWatch.h"
#include "receive/ReceiveList.h"
#include "receive/ui/ScriptNumber.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class QDBusServiceWatcher;

namespace orvane {

class AppContext;
class ReceiveOperations;
class ReceivePage;
class Timer;
struct ScriptFailure;

class ScriptInterface final : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    static constexpr const char* kServiceName = "org.orvane.Client1";
    static constexpr const char* kObjectPath = "/org/orvane/Client";

    ScriptInterface(AppContext& context, ReceivePage& page, const ReceiveList& list,
                    ReceiveOperations& operations);
    ~ScriptInterface() override;

    // Serves the object on the bus and asks for the name, queued behind a client of another
    // folder that has it (the name passes on when that one ends). False without a bus.
    bool publish(QDBusConnection bus);

    // A row turned "成功" (the polling's report, on the GUI thread).
    void codeArrived(quint64 row);
    // The receive table has caught up with the list.
    void listShown();
    // Waits for a code still unanswered.
    std::size_t waiting() const { return waiters_.size(); }

public slots:
    // The methods of org.orvane.Client1, called by its adaptor.
    QStringList ObtainNumbers(const QString& project, int count, QString& message);
    orvane::ScriptNumbers ListNumbers();
    void ReleaseNumber(const QString& number);
    void BlacklistNumber(const QString& number);
    QString ReleaseAll();
    QString WaitForCode(const QString& number, uint seconds, QString& sms);

signals:
    void NumberObtained(const QString& project, const QString& number);
    void CodeArrived(const QString& project, const QString& number, const QString& code, const QString& sms);
    void NumberLeft(const QString& project, const QString& number, const QString& reason);

private:
    struct Waiter {
        QDBusMessage call;
        RowId row = 0;
        std::unique_ptr<Timer> deadline;
    };

    bool enabled() const;
    // Refuses the call being served when the interface is off or nobody is logged in.
    bool refuseCall();
    void refuseNow(const ScriptFailure& failure);
    // The call being served, answered later.
    QDBusMessage delayReply();
    void replyFailure(const QDBusMessage& call, const ScriptFailure& failure) const;
    void reply(const QDBusMessage& call, const QVariantList& values) const;
    void actOnNumber(const QString& number, bool blacklist);
    // Answers the waiter and forgets it (after the current event, since its timer may be calling).
    void answerWaiter(std::uint64_t waiter, const std::optional<ReceiveRow>& received,
                      const std::optional<ScriptFailure>& failure);
    void callerGone(const QString& caller);

    AppContext& context_;
    ReceivePage& page_;
    const ReceiveList& list_;
    ReceiveOperations& operations_;
    std::optional<QDBusConnection> bus_; // once published
    ListWatch watch_;
    std::map<std::uint64_t, Waiter> waiters_;
    QDBusServiceWatcher* callers_ = nullptr; // those waiting; a wait goes with its caller
    std::uint64_t lastWaiter_ = 0;
};

} // namespace orvane
