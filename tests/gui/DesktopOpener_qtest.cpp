// The desktop hand-over of web addresses: only valid http and https addresses reach the browser.
#include "platform/gui/DesktopOpener.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

using namespace orvane;

// Runs DesktopOpener in its Recorded mode and checks two things for every request: the returned
// bool, and what opened() has collected. The list grows over the calls on one opener, so both
// slots build their own. It holds web addresses and file paths alike, in the order in which they
// were accepted.
class DesktopOpenerTest : public QObject {
    Q_OBJECT

private slots:
    void onlyWebAddressesAreHandedOver()
    {
        DesktopOpener desktop(DesktopOpener::Mode::Recorded);
        const struct {
            const char* address;
            bool opened;
        } cases[] = {
            {"http://127.0.0.1:18480/doc/api.html", true},
            {"HTTPS://docs.host.test/api", true},
            {"file:///etc/passwd", false},
            {"javascript:alert(1)", false},
            {"ftp://host.test/doc", false},
            {"http://", false},
            {"", false},
            {"/doc/api.html", false},
        };
        // Accepted addresses are kept in table order and in their own spelling, so the upper-case
        // HTTPS scheme must come back unchanged.
        QStringList expected;
        for (const auto& c : cases) {
            const QString address = QString::fromUtf8(c.address);
            QCOMPARE(desktop.openAddress(address), c.opened);
            if (c.opened) {
                expected << address;
            }
        }
        QCOMPARE(desktop.opened(), expected);
    }

    void onlyRegularFilesAreOpened()
    {
        DesktopOpener desktop(DesktopOpener::Mode::Recorded);
        QTemporaryDir folder;
        const std::filesystem::path file = folder.filePath(QStringLiteral("a.txt")).toStdString();
        QVERIFY(!desktop.openFile(file)); // not written yet
        // The temporary QFile closes at the end of the statement and leaves an empty file, so
        // existing is enough to be opened.
        QFile(QString::fromStdString(file.string())).open(QIODevice::WriteOnly);
        QVERIFY(desktop.openFile(file));
        QVERIFY(!desktop.openFile(folder.path().toStdString())); // a folder is no file
        QCOMPARE(desktop.opened(), QStringList{QString::fromStdString(file.string())});
    }
};

QTEST_MAIN(DesktopOpenerTest)
#include "DesktopOpener_qtest.moc"
