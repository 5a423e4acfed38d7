// The desktop hand-over of web addresses: only valid http and https addresses reach the browser.
#include "platform/gui/DesktopOpener.h"

#include <QTest>

#include <vector>

using namespace orvane;

class DesktopOpenerTest : public QObject {
    Q_OBJECT

private slots:
    void onlyWebAddressesAreHandedOver()
    {
        DesktopOpener desktop;
        std::vector<QUrl> handed;
        desktop.handOver = [&](const QUrl& url) {
            handed.push_back(url);
            return true;
        };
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
        for (const auto& c : cases) {
            handed.clear();
            QCOMPARE(desktop.openUrl(QUrl(QString::fromUtf8(c.address))), c.opened);
            QCOMPARE(handed.size(), c.opened ? std::size_t{1} : std::size_t{0});
        }

        desktop.handOver = [](const QUrl&) {
            return false;
        };
        QVERIFY(!desktop.openUrl(QUrl(QStringLiteral("https://docs.host.test/"))));
    }
};

QTEST_MAIN(DesktopOpenerTest)
#include "DesktopOpener_qtest.moc"
