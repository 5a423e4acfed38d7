#pragma once
// orvane-cli's side of the session bus: runs one command against the client's interface
// org.orvane.Client1 and ends the application with the command's exit code. Every call is
// asynchronous; a call refused because the same command still runs in the client is tried again
// a few times.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QJsonObject>
#include <QObject>
#include <QStringList>

#include "cli/CliCommand.h"

#include <functional>

namespace orvane::cli {

class ScriptClient final : public QObject {
    Q_OBJECT
public:
    ScriptClient(CliCommand command, QDBusConnection bus);

    // Starts the command; the application ends when it has (QCoreApplication::exit).
    void run();
    // Ctrl+C: ends at once, leaving every number in the client, and says so.
    void interrupt();

private slots:
    void numberObtained(const QString& project, const QString& number);

private:
    using Answer = std::function<void(const QDBusMessage& reply)>;
    void call(const QString& method, const QVariantList& arguments, Answer answer, int attempt = 0);
    void finish(ExitCode code);
    // An error reply: printed, and its exit code.
    ExitCode report(const QDBusMessage& reply, const QString& number = {});
    void print(const QJsonObject& event, const QString& plain);
    void printNumber(const QString& number);

    void obtain();
    void obtained(const QDBusMessage& reply);
    void waitFor(const QString& number);
    void list();
    void act(const QString& method, const QString& event, const QString& done);

    CliCommand command_;
    QDBusConnection bus_;
    QStringList printed_; // numbers printed so far, in order (get): in the client even before its reply
    QStringList numbers_; // the numbers the acquisition's reply named (get)
    int waiting_ = 0;     // codes still waited for
    ExitCode outcome_ = ExitCode::Ok;
    bool finished_ = false;
};

} // namespace orvane::cli
