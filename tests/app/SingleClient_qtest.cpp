// Real clients (the built executable, offscreen) on one folder: the second started there asks the
// first over the session bus to come to the front and ends; without a bus it says the client
// already runs in this folder. The client process is not dumpable and writes no core dump.
#include "platform/gui/SingleClient.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "platform/FolderLock.h"
#include "support/TempFolder.h"
#include "support/gui/PrivateBus.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

using namespace orvane;

namespace {

constexpr int kWaitMs = 20000;
constexpr uid_t kNobody = 65534;

// A folder with its own copy of the client, so that the folder is the client's run directory,
// pointed at a port where nothing answers.
class ClientFolder {
public:
    ClientFolder()
    {
        const std::filesystem::path built = std::filesystem::path(ORVANE_BIN_DIR) / "orvane";
        std::filesystem::copy_file(built, executable());
        test::writeBytes(folder_ / "platform.ini", "[platform]\naccount_api_base = http://127.0.0.1:9/api/\n"
                                                   "code_api_base = http://127.0.0.1:9/api/cv1/\n");
    }
    std::string path() const { return folder_.path().string(); }
    std::filesystem::path executable() const { return folder_ / "orvane"; }
    // Others may enter and write it, for a client running as another user.
    void openUp() const
    {
        for (std::filesystem::path p = folder_.path(); p.has_relative_path(); p = p.parent_path()) {
            struct stat info {};
            if (::stat(p.c_str(), &info) == 0) {
                ::chmod(p.c_str(), info.st_mode | S_IXOTH);
            }
        }
        ::chmod(folder_.path().c_str(), 0777);
        ::chmod(executable().c_str(), 0755);
    }

private:
    test::TempFolder folder_;
};

bool lockIsHeld(const std::string& folder)
{
    const std::string path = (std::filesystem::path(folder) / FolderLock::kFileName).string();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

QString procLine(qint64 pid, const char* file, const QString& start)
{
    QFile status(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    if (!status.open(QIODevice::ReadOnly)) {
        return {};
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (QString::fromUtf8(line).startsWith(start)) {
            return QString::fromUtf8(line).simplified();
        }
    }
    return {};
}

} // namespace

class SingleClientTest : public QObject {
    Q_OBJECT

private:
    test::PrivateBus bus_;
    QString address_;

    std::unique_ptr<QProcess> start(const ClientFolder& folder, const QString& busAddress,
                                    bool asNobody = false)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(folder.path()));
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        process->setProcessEnvironment(environment);
        if (asNobody && ::geteuid() == 0) {
            process->setChildProcessModifier([] {
                if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
                    ::_exit(3);
                }
            });
        }
        process->start(QString::fromStdString(folder.executable().string()), {});
        return process;
    }

    static void stop(QProcess& process)
    {
        process.kill();
        process.waitForFinished(kWaitMs);
    }

    bool busNameOwned(const QString& name) const
    {
        return QDBusConnection(QStringLiteral("watcher")).interface()->isServiceRegistered(name).value();
    }

private slots:
    void initTestCase()
    {
        if (bus_.start(kWaitMs) && !bus_.address().isEmpty()) {
            address_ = bus_.address();
            QDBusConnection::connectToBus(address_, QStringLiteral("watcher"));
        }
        QVERIFY(std::filesystem::exists(std::filesystem::path(ORVANE_BIN_DIR) / "orvane"));
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("watcher"));
        bus_.stop();
    }

    void aSecondClientBringsTheFirstToTheFrontAndEnds()
    {
        if (address_.isEmpty()) {
            QSKIP("dbus-daemon cannot be started here");
        }
        const ClientFolder folder;
        const QString name = singleClientBusName(folder.path());
        const std::unique_ptr<QProcess> first = start(folder, address_);
        QVERIFY(first->waitForStarted(kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(busNameOwned(name), kWaitMs);

        const std::unique_ptr<QProcess> second = start(folder, address_);
        QVERIFY(second->waitForFinished(kWaitMs));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(!second->readAllStandardError().contains(alreadyRunningText().toUtf8()));
        QCOMPARE(first->state(), QProcess::Running);
        const uint owner = QDBusConnection(QStringLiteral("watcher")).interface()->servicePid(name).value();
        QCOMPARE(qint64(owner), first->processId());

        // Another folder is another client: it runs beside the first.
        const ClientFolder other;
        const std::unique_ptr<QProcess> third = start(other, address_);
        QTRY_VERIFY_WITH_TIMEOUT(busNameOwned(singleClientBusName(other.path())), kWaitMs);
        QCOMPARE(third->state(), QProcess::Running);
        stop(*third);
        stop(*first);
    }

    void withoutASessionBusTheSecondClientSaysTheFirstRunsInThisFolder()
    {
        const ClientFolder folder;
        const QString noBus =
            QStringLiteral("unix:path=") + QString::fromStdString(folder.path()) + "/no-bus";
        const std::unique_ptr<QProcess> first = start(folder, noBus);
        QVERIFY(first->waitForStarted(kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(lockIsHeld(folder.path()), kWaitMs);

        const std::unique_ptr<QProcess> second = start(folder, noBus);
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT(
            (said += second->readAllStandardError()).contains(alreadyRunningText().toUtf8()), kWaitMs);
        // Its box is up and nothing else: it opened no settings file of its own.
        QCOMPARE(second->state(), QProcess::Running);
        QCOMPARE(first->state(), QProcess::Running);
        stop(*second);
        stop(*first);
        // Once the first has ended, a client starts on the folder again.
        const std::unique_ptr<QProcess> again = start(folder, noBus);
        QTRY_VERIFY_WITH_TIMEOUT(lockIsHeld(folder.path()), kWaitMs);
        QCOMPARE(again->state(), QProcess::Running);
        stop(*again);
    }

    void theClientProcessIsNotDumpableAndWritesNoCore()
    {
        // Run as another user than root when the test is root: the files in /proc/<pid> of a
        // process that is not dumpable belong to root, whoever runs it.
        const ClientFolder folder;
        folder.openUp();
        const std::unique_ptr<QProcess> client =
            start(folder, QStringLiteral("unix:path=/nonexistent"), true);
        QVERIFY(client->waitForStarted(kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(lockIsHeld(folder.path()), kWaitMs);
        const qint64 pid = client->processId();
        const QString uid = procLine(pid, "status", QStringLiteral("Uid:"));
        QVERIFY2(!uid.isEmpty() && !uid.startsWith(QStringLiteral("Uid: 0 ")), qPrintable(uid));
        struct stat info {};
        QCOMPARE(::stat(QStringLiteral("/proc/%1/mem").arg(pid).toUtf8().constData(), &info), 0);
        QCOMPARE(info.st_uid, uid_t{0});
        QCOMPARE(procLine(pid, "limits", QStringLiteral("Max core file size")),
                 QStringLiteral("Max core file size 0 0 bytes"));
        // The files it made are its user's alone.
        QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(std::filesystem::path(folder.path()) / "Ke.data"),
                                 kWaitMs);
        QCOMPARE(std::filesystem::status(std::filesystem::path(folder.path()) / "Ke.data").permissions(),
                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        QCOMPARE(std::filesystem::status(std::filesystem::path(folder.path()) / FolderLock::kFileName)
                     .permissions(),
                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        stop(*client);
    }
};

QTEST_MAIN(SingleClientTest)
#include "SingleClient_qtest.moc"
