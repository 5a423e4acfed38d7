// The application as main() sets it up: window captions reach the window system exactly as the
// windows set them, and Qt's standard buttons speak Chinese.
#include "app/Application.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { orvane::setUpApplication(*qApp); }

    void captionsReachTheWindowSystemUnchanged_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("main window") << QStringLiteral("Orvane用户端v1");
        QTest::newRow("notice") << QStringLiteral("自动关闭时间：5 秒");
        QTest::newRow("update") << QStringLiteral("自动更新");
        QTest::newRow("none") << QString();
    }

    void captionsReachTheWindowSystemUnchanged()
    {
        QFETCH(QString, caption);
        QWidget window;
        window.setWindowTitle(caption);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowHandle()->title(), caption);
    }

    void standardButtonsSpeakChinese()
    {
        QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("确认退出Orvane用户端？"),
                        QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')).left(1), QStringLiteral("是"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')).left(1), QStringLiteral("否"));
    }
};

QTEST_MAIN(ApplicationTest)
#include "Application_qtest.moc"
