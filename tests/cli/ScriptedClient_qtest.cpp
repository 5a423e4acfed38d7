// The real client, started offscreen from a folder of its own against the sandbox, driven by
// orvane-cli over a private session bus: a code the sandbox delivers reaches `get`, release and
// blacklist change the client's receive list and the platform's holds, Ctrl+C leaves the numbers
// in the client, the errors and their exit codes, and a client whose interface is off.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "platform/SecretProtector.h"
#include "store/LocalStore.h"
#include "support/SandboxProcess.h"
#include "support/Waits.h"
#include "support/gui/PrivateBus.h"
#include "text/Text.h"

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

using namespace orvane;
using orvane::support::SandboxHold;
using orvane::support::SandboxProcess;
using orvane::test::kWaitMs;

namespace {

namespace fs = std::filesystem;

const QString kBin = QStringLiteral(ORVANE_BIN_DIR);
const QString kSms = QStringLiteral("【测试】您的验证码是583920，5分钟内有效");

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The JSON objects of a --json run, one a line.
QList<QJsonObject> events(const QString& out)
{
    QList<QJsonObject> objects;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        objects << QJsonDocument::fromJson(line.toUtf8()).object();
    }
    return objects;
}

} // namespace

class ScriptedClientTest : public QObject {
    Q_OBJECT

private:
    test::PrivateBus bus_;
    QString address_;
    QTemporaryDir dir_;
    std::unique_ptr<SandboxProcess> sandbox_;
    std::unique_ptr<QProcess> client_;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
        return env;
    }

    // A folder with the client's executable, a platform.ini pointing at the sandbox, a settings file
    // that logs demo01 in automatically and polls every second, and the script interface on or off.
    QString prepareClient(const QString& name, bool scriptControl) const
    {
        const fs::path folder = fs::path(dir_.path().toStdString()) / name.toStdString();
        fs::create_directories(folder);
        std::error_code error;
        fs::create_hard_link(kBin.toStdString() + "/orvane", folder / "orvane", error);
        if (error) {
            fs::copy_file(kBin.toStdString() + "/orvane", folder / "orvane",
                          fs::copy_options::overwrite_existing);
        }
        std::ofstream(folder / "platform.ini")
            << "[platform]\naccount_api_base = " << sandbox_->endpoints().accountBase
            << "\ncode_api_base = " << sandbox_->endpoints().codeBase << "\n";
        std::ofstream(folder / "Orvane.prefs") << "script_control=" << (scriptControl ? "1" : "0") << "\n";
        LocalStore store(folder.string(), makeUserSecretProtector());
        if (!store.prepare()) {
            return {};
        }
        SettingsUpdate update;
        update.login = RememberedLogin{"demo01", "demo123456", true};
        update.autoLogin = true;
        update.pollIntervalSeconds = "1";
        update.timeoutMinutes = "5";
        return store.saveSettings(update) ? QString::fromStdString((folder / "orvane").string()) : QString();
    }

    void startClient(const QString& executable)
    {
        client_ = std::make_unique<QProcess>();
        client_->setProcessEnvironment(environment());
        client_->setWorkingDirectory(QFileInfo(executable).absolutePath());
        client_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client_->start(executable, {});
        QVERIFY(client_->waitForStarted(kWaitMs));
    }

    void stopClient()
    {
        if (client_ && client_->state() != QProcess::NotRunning) {
            client_->terminate();
            if (!client_->waitForFinished(kWaitMs)) {
                client_->kill();
                client_->waitForFinished(kWaitMs);
            }
        }
        client_.reset();
    }

    std::unique_ptr<QProcess> startCli(const QStringList& arguments) const
    {
        auto cli = std::make_unique<QProcess>();
        cli->setProcessEnvironment(environment());
        cli->start(kBin + QStringLiteral("/orvane-cli"), arguments);
        return cli;
    }

    static CliRun finished(QProcess& cli)
    {
        CliRun run;
        if (!cli.waitForFinished(2 * kWaitMs)) {
            cli.kill();
            cli.waitForFinished();
            return run;
        }
        run.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
        run.out = QString::fromUtf8(cli.readAllStandardOutput());
        run.err = QString::fromUtf8(cli.readAllStandardError());
        return run;
    }

    CliRun cli(const QStringList& arguments) const
    {
        const std::unique_ptr<QProcess> process = startCli(arguments);
        return finished(*process);
    }

    // Reads --json lines until one has the event; nullopt when the process ends or time runs out.
    static std::optional<QJsonObject> nextEvent(QProcess& cli, const QString& event, QString& seen)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 2 * kWaitMs) {
            while (cli.canReadLine()) {
                const QByteArray line = cli.readLine();
                seen += QString::fromUtf8(line);
                const QJsonObject object = QJsonDocument::fromJson(line).object();
                if (object.value(QStringLiteral("event")).toString() == event) {
                    return object;
                }
            }
            if (cli.state() == QProcess::NotRunning) {
                return std::nullopt;
            }
            cli.waitForReadyRead(200);
        }
        return std::nullopt;
    }

    std::optional<SandboxHold> holdOf(const QString& number) const
    {
        std::optional<SandboxHold> latest;
        for (const SandboxHold& hold : sandbox_->holds()) {
            if (hold.phone == number.toStdString()) {
                latest = hold;
            }
        }
        return latest;
    }

    // The client's receive list as `list --json` gives it: number -> status.
    QMap<QString, QString> listed() const
    {
        QMap<QString, QString> rows;
        const CliRun run = cli({QStringLiteral("list"), QStringLiteral("--json")});
        for (const QJsonObject& row : events(run.out)) {
            rows.insert(row.value(QStringLiteral("number")).toString(),
                        row.value(QStringLiteral("status")).toString());
        }
        return rows;
    }

    // Until the client is logged in and serves the interface (or refuses with it off).
    bool clientAnswers(int expectedExit) const
    {
        return QTest::qWaitFor([&] { return cli({QStringLiteral("list")}).exitCode == expectedExit; },
                               3 * kWaitMs);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        if (!bus_.start()) {
            QSKIP("dbus-daemon cannot be started here");
        }
        QVERIFY(!bus_.address().isEmpty());
        address_ = bus_.address();
        // The secret key the settings file is written with is the one the client reads.
        qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
        sandbox_ = std::make_unique<SandboxProcess>();
        QVERIFY2(sandbox_->started(), sandbox_->error().c_str());

        // Before any client: nobody owns the name.
        const CliRun none = cli({QStringLiteral("list")});
        QCOMPARE(none.exitCode, 4);
        QVERIFY2(none.err.contains(QStringLiteral("no logged-in Orvane client on the session bus")),
                 qPrintable(none.err));

        const QString executable = prepareClient(QStringLiteral("on"), true);
        QVERIFY(!executable.isEmpty());
        startClient(executable);
        QVERIFY(clientAnswers(0));
    }

    void cleanupTestCase()
    {
        stopClient();
        sandbox_.reset();
        bus_.stop();
    }

    void getPrintsTheNumberAndThenTheCodeTheSandboxDelivers()
    {
        const std::unique_ptr<QProcess> get =
            startCli({QStringLiteral("get"), QStringLiteral("1001"), QStringLiteral("--json"),
                      QStringLiteral("--wait"), QStringLiteral("60")});
        QString seen;
        const std::optional<QJsonObject> obtained = nextEvent(*get, QStringLiteral("number"), seen);
        QVERIFY2(obtained, qPrintable(seen + get->readAllStandardError()));
        const QString number = obtained->value(QStringLiteral("number")).toString();
        QCOMPARE(number.size(), 11);
        QCOMPARE(obtained->value(QStringLiteral("project")).toString(), QStringLiteral("1001"));
        // Waiting in the client's list (polled every second meanwhile).
        QVERIFY(listed().value(number).startsWith(QStringLiteral("正在第")));

        QVERIFY(sandbox_->deliver(number.toStdString(), utf8ToGbk(kSms.toStdString())));
        const std::optional<QJsonObject> code = nextEvent(*get, QStringLiteral("code"), seen);
        QVERIFY2(code, qPrintable(seen));
        QCOMPARE(code->value(QStringLiteral("number")).toString(), number);
        QCOMPARE(code->value(QStringLiteral("code")).toString(), QStringLiteral("583920"));
        QCOMPARE(code->value(QStringLiteral("sms")).toString(),
                 QStringLiteral("【测试】您的验证码是583920，5分钟内有效"));
        QCOMPARE(finished(*get).exitCode, 0);
        // The client's list and the platform both hold it as received.
        QCOMPARE(listed().value(number), QStringLiteral("成功"));
        QCOMPARE(holdOf(number)->state, std::string("received"));
        // Waiting for a code that has come answers at once, in the plain form.
        const CliRun again = cli({QStringLiteral("wait"), number});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(again.out, QStringLiteral("583920\n"));
    }

    void releaseAndBlacklistTakeTheNumbersOutOfTheClientsList()
    {
        const CliRun get = cli({QStringLiteral("get"), QStringLiteral("1001"), QStringLiteral("--count"),
                                QStringLiteral("2"), QStringLiteral("--wait"), QStringLiteral("1")});
        QCOMPARE(get.exitCode, 3); // no code within a second
        QStringList numbers;
        for (const QString& line : get.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QVERIFY2(line.startsWith(QStringLiteral("number ")), qPrintable(get.out));
            numbers << line.mid(7);
        }
        QCOMPARE(numbers.size(), 2);
        QCOMPARE(get.err.count(QStringLiteral("等待验证码超时")), 2);
        QCOMPARE(listed().keys().size(), 2); // the earlier row went with the new acquisition

        const CliRun release = cli({QStringLiteral("release"), numbers[0]});
        QCOMPARE(release.exitCode, 0);
        QCOMPARE(release.out, QStringLiteral("released %1\n").arg(numbers[0]));
        const CliRun blacklist = cli({QStringLiteral("blacklist"), numbers[1]});
        QCOMPARE(blacklist.exitCode, 0);
        QVERIFY(listed().isEmpty());
        QCOMPARE(holdOf(numbers[0])->state, std::string("released"));
        QCOMPARE(holdOf(numbers[1])->state, std::string("blacklisted"));

        // Gone from the list: nothing more to do with them.
        const CliRun unknown = cli({QStringLiteral("release"), numbers[0]});
        QCOMPARE(unknown.exitCode, 1);
        QVERIFY2(unknown.err.contains(QStringLiteral("接收列表中没有这个手机号")), qPrintable(unknown.err));
    }

    void refusalsOfTheClientAndOfTheCommandLineHaveTheirExitCodes()
    {
        struct Case {
            QStringList arguments;
            int exitCode;
            QString text; // in standard error
        };
        const QList<Case> cases = {
            {{"get", "1001", "--count", "11"}, 1, QStringLiteral("一次只能获取10个手机号")},
            {{"get", "a]b"}, 1, QStringLiteral("请你先选择需要操作的项目！")},
            {{"wait", "13800000000"}, 1, QStringLiteral("接收列表中没有这个手机号")},
            {{"blacklist", "13800000000"}, 1, QStringLiteral("接收列表中没有这个手机号")},
            {{"get"}, 2, QStringLiteral("the project id is missing")},
            {{"release", "--all", "13800000000"}, 2, QStringLiteral("unexpected argument")},
            {{"frobnicate"}, 2, QStringLiteral("unknown command")},
        };
        for (const Case& c : cases) {
            const CliRun run = cli(c.arguments);
            QVERIFY2(run.exitCode == c.exitCode,
                     qPrintable(c.arguments.join(' ') + ": " + QString::number(run.exitCode)));
            QVERIFY2(run.err.contains(c.text), qPrintable(c.arguments.join(' ') + ": " + run.err));
        }
    }

    void ctrlCEndsAtOnceAndLeavesTheNumberWaitingInTheClient()
    {
        const std::unique_ptr<QProcess> get =
            startCli({QStringLiteral("get"), QStringLiteral("1001"), QStringLiteral("--json")});
        QString seen;
        const std::optional<QJsonObject> obtained = nextEvent(*get, QStringLiteral("number"), seen);
        QVERIFY2(obtained, qPrintable(seen));
        const QString number = obtained->value(QStringLiteral("number")).toString();
        ::kill(static_cast<pid_t>(get->processId()), SIGINT);
        const std::optional<QJsonObject> interrupted = nextEvent(*get, QStringLiteral("interrupted"), seen);
        QVERIFY2(interrupted, qPrintable(seen));
        QCOMPARE(interrupted->value(QStringLiteral("numbers")).toArray().first().toString(), number);
        QCOMPARE(finished(*get).exitCode, 130);
        QVERIFY(listed().value(number).startsWith(QStringLiteral("正在第")));
        QCOMPARE(holdOf(number)->state, std::string("waiting"));

        // Release all gives it back, without a question.
        const CliRun all = cli({QStringLiteral("release"), QStringLiteral("--all")});
        QCOMPARE(all.exitCode, 0);
        QCOMPARE(all.out, QStringLiteral("操作成功\n"));
        QVERIFY(listed().isEmpty());
        QCOMPARE(holdOf(number)->state, std::string("released"));
        const CliRun nothingLeft = cli({QStringLiteral("release"), QStringLiteral("--all")});
        QCOMPARE(nothingLeft.exitCode, 1);
        QVERIFY2(nothingLeft.err.contains(QStringLiteral("当前没有可以释放的手机号")),
                 qPrintable(nothingLeft.err));
    }

    // Last: it replaces the client by one whose interface is off.
    void aClientWithTheInterfaceOffRefusesEveryCall()
    {
        stopClient();
        QVERIFY(clientAnswers(4));
        const QString executable = prepareClient(QStringLiteral("off"), false);
        QVERIFY(!executable.isEmpty());
        startClient(executable);
        QVERIFY(clientAnswers(5));
        for (const QStringList& arguments :
             QList<QStringList>{{"get", "1001"}, {"release", "--all"}, {"list"}}) {
            const CliRun run = cli(arguments);
            QCOMPARE(run.exitCode, 5);
            QVERIFY2(run.err.contains(QStringLiteral("允许本机脚本控制（D-Bus）")), qPrintable(run.err));
        }
        stopClient();
    }
};

QTEST_MAIN(ScriptedClientTest)
#include "ScriptedClient_qtest.moc"
