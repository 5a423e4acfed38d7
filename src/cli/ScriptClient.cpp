#include "cli/ScriptClient.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

#include <climits>
#include <cstdio>

namespace orvane::cli {

namespace {

const QString kService = QStringLiteral("org.orvane.Client1");
const QString kPath = QStringLiteral("/org/orvane/Client");
const QString kInterface = QStringLiteral("org.orvane.Client1");
const QString kBusy = QStringLiteral("org.orvane.Client1.Error.Busy");
// The client answers every call itself (a wait when its number's code comes or it leaves).
constexpr int kNoCallTimeout = INT_MAX;
constexpr int kBusyRetries = 50;
constexpr int kBusyPauseMs = 200;

void writeLine(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

ScriptClient::ScriptClient(CliCommand command, QDBusConnection bus)
    : command_(std::move(command)), bus_(std::move(bus))
{
}

void ScriptClient::run()
{
    if (!bus_.isConnected() || !bus_.interface()->isServiceRegistered(kService).value()) {
        const QString text =
            QStringLiteral("no logged-in Orvane client on the session bus (nobody owns %1)").arg(kService);
        print({{"event", "error"}, {"error", "NoClient"}, {"message", text}},
              QStringLiteral("orvane-cli: ") + text);
        finish(ExitCode::NoClient);
        return;
    }
    switch (command_.kind) {
    case CliCommand::Kind::Get:
        obtain();
        return;
    case CliCommand::Kind::Wait:
        waitFor(QString::fromStdString(command_.target));
        return;
    case CliCommand::Kind::List:
        list();
        return;
    case CliCommand::Kind::Release:
        act(QStringLiteral("ReleaseNumber"), QStringLiteral("released"), QStringLiteral("released"));
        return;
    case CliCommand::Kind::Blacklist:
        act(QStringLiteral("BlacklistNumber"), QStringLiteral("blacklisted"), QStringLiteral("blacklisted"));
        return;
    case CliCommand::Kind::ReleaseAll:
        call(QStringLiteral("ReleaseAll"), {}, [this](const QDBusMessage& reply) {
            if (reply.type() == QDBusMessage::ErrorMessage) {
                finish(report(reply));
                return;
            }
            const QString message = reply.arguments().value(0).toString();
            print({{"event", "released-all"}, {"message", message}}, message);
            finish(ExitCode::Ok);
        });
        return;
    case CliCommand::Kind::Help:
    case CliCommand::Kind::Version:
        break;
    }
    finish(ExitCode::Usage);
}

void ScriptClient::interrupt()
{
    if (finished_) {
        return;
    }
    QJsonArray numbers;
    for (const QString& number : printed_) {
        numbers.append(number);
    }
    print({{"event", "interrupted"}, {"numbers", numbers}},
          QStringLiteral(
              "orvane-cli: interrupted; the numbers stay in the client's receive list, which goes on "
              "waiting for their codes (orvane-cli list, orvane-cli release --all)"));
    finish(ExitCode::Interrupted);
}

void ScriptClient::call(const QString& method, const QVariantList& arguments, Answer answer, int attempt)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    message.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message, kNoCallTimeout), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method, arguments, answer = std::move(answer), attempt](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                const QDBusMessage reply = done->reply();
                // The same command still runs in the client (a click, another script): once more later.
                if (reply.type() == QDBusMessage::ErrorMessage && reply.errorName() == kBusy &&
                    attempt < kBusyRetries) {
                    QTimer::singleShot(kBusyPauseMs, this, [this, method, arguments, answer, attempt] {
                        call(method, arguments, answer, attempt + 1);
                    });
                    return;
                }
                answer(reply);
            });
}

void ScriptClient::finish(ExitCode code)
{
    if (!finished_) {
        finished_ = true;
        QCoreApplication::exit(static_cast<int>(code));
    }
}

ExitCode ScriptClient::report(const QDBusMessage& reply, const QString& number)
{
    const QString name = reply.errorName();
    const ExitCode code = exitCodeForError(name.toStdString());
    QString shortName = name.section(QLatin1Char('.'), -1);
    QJsonObject event{{"event", "error"}, {"error", shortName}, {"message", reply.errorMessage()}};
    if (code == ExitCode::TimedOut) {
        event["event"] = "timeout";
    } else if (code == ExitCode::NumberLeft) {
        event["event"] = "left";
    }
    if (!number.isEmpty()) {
        event["number"] = number;
    }
    const QString prefix = number.isEmpty() ? QString() : number + QStringLiteral(": ");
    if (command_.json) {
        print(event, {});
    } else {
        writeLine(stderr, QStringLiteral("orvane-cli: ") + prefix + reply.errorMessage());
    }
    return code;
}

void ScriptClient::print(const QJsonObject& event, const QString& plain)
{
    if (command_.json) {
        writeLine(stdout, QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact)));
    } else if (!plain.isEmpty()) {
        writeLine(plain.startsWith(QStringLiteral("orvane-cli: ")) ? stderr : stdout, plain);
    }
}

void ScriptClient::printNumber(const QString& number)
{
    if (printed_.contains(number)) {
        return;
    }
    printed_.append(number);
    print({{"event", "number"}, {"project", QString::fromStdString(command_.target)}, {"number", number}},
          QStringLiteral("number ") + number);
}

void ScriptClient::numberObtained(const QString& project, const QString& number)
{
    // While our acquisition runs, the numbers it adds to the list, as they come.
    if (!finished_ && numbers_.isEmpty() && project == QString::fromStdString(command_.target)) {
        printNumber(number);
    }
}

void ScriptClient::obtain()
{
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NumberObtained"), this,
                 SLOT(numberObtained(QString, QString)));
    call(QStringLiteral("ObtainNumbers"), {QString::fromStdString(command_.target), command_.count},
         [this](const QDBusMessage& reply) { obtained(reply); });
}

void ScriptClient::obtained(const QDBusMessage& reply)
{
    if (reply.type() == QDBusMessage::ErrorMessage) {
        finish(report(reply));
        return;
    }
    numbers_ = reply.arguments().value(0).toStringList();
    for (const QString& number : numbers_) {
        printNumber(number);
    }
    if (const QString message = reply.arguments().value(1).toString(); !message.isEmpty()) {
        print({{"event", "message"}, {"message", message}}, QStringLiteral("orvane-cli: ") + message);
    }
    for (const QString& number : numbers_) {
        waitFor(number);
    }
    if (numbers_.isEmpty()) {
        finish(ExitCode::Refused);
    }
}

void ScriptClient::waitFor(const QString& number)
{
    ++waiting_;
    call(QStringLiteral("WaitForCode"), {number, static_cast<uint>(command_.seconds)},
         [this, number](const QDBusMessage& reply) {
             --waiting_;
             if (reply.type() == QDBusMessage::ErrorMessage) {
                 const ExitCode code = report(reply, number);
                 if (outcome_ == ExitCode::Ok) {
                     outcome_ = code;
                 }
             } else {
                 const QString code = reply.arguments().value(0).toString();
                 const QString sms = reply.arguments().value(1).toString();
                 QJsonObject event{{"event", "code"}, {"number", number}, {"code", code}, {"sms", sms}};
                 if (command_.kind == CliCommand::Kind::Get) {
                     event["project"] = QString::fromStdString(command_.target);
                 }
                 print(event, command_.kind == CliCommand::Kind::Get
                                  ? QStringLiteral("code %1 %2").arg(number, code)
                                  : code);
             }
             if (waiting_ == 0) {
                 finish(outcome_);
             }
         });
}

void ScriptClient::list()
{
    call(QStringLiteral("ListNumbers"), {}, [this](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ErrorMessage) {
            finish(report(reply));
            return;
        }
        const QDBusArgument rows = reply.arguments().value(0).value<QDBusArgument>();
        rows.beginArray();
        while (!rows.atEnd()) {
            QString number, project, location, status, code, sms;
            rows.beginStructure();
            rows >> number >> project >> location >> status >> code >> sms;
            rows.endStructure();
            print({{"event", "row"},
                   {"number", number},
                   {"project", project},
                   {"location", location},
                   {"status", status},
                   {"code", code},
                   {"sms", sms}},
                  QStringList{number, project, status, code}.join(QLatin1Char('\t')));
        }
        rows.endArray();
        finish(ExitCode::Ok);
    });
}

void ScriptClient::act(const QString& method, const QString& event, const QString& done)
{
    const QString number = QString::fromStdString(command_.target);
    call(method, {number}, [this, number, event, done](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ErrorMessage) {
            finish(report(reply, number));
            return;
        }
        print({{"event", event}, {"number", number}}, done + QLatin1Char(' ') + number);
        finish(ExitCode::Ok);
    });
}

} // namespace orvane::cli
