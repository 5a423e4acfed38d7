// The settings page's number boxes: what is refused with a message naming the box, what the other
// pages go on using meanwhile, a stored number no timer could run with, and a file that cannot be
// written just now.
#include "settings/ui/SettingsPage.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "store/SqliteHandle.h"
#include "support/gui/ClientFixture.h"

#include <string>

using namespace orvane;
using orvane::test::child;
using orvane::test::ClientFixture;

class SettingsPageTest : public QObject {
    Q_OBJECT

private:
    static PlatformConfig config() { return test::configFor(test::endpointsAt("http://127.0.0.1:9")); }

    static void save(SettingsPage& page)
    {
        QTest::mouseClick(child<QPushButton>(&page, "按钮23"), Qt::LeftButton);
    }

private slots:
    void numberThatIsNoWholeNumberInRangeIsRefusedNamingItsBox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString interval = QStringLiteral("获取短信间隔(秒)请填写1到3600之间的整数，设置未保存");
        QTest::newRow("letters") << "编辑框_短信间隔"
                                 << "abc" << interval;
        QTest::newRow("zero") << "编辑框_短信间隔"
                              << "0" << interval;
        QTest::newRow("empty") << "编辑框_短信间隔"
                               << "" << interval;
        QTest::newRow("fraction") << "编辑框_短信间隔"
                                  << "2.5" << interval;
        QTest::newRow("time-out negative")
            << "编辑框_短信超时"
            << "-1" << QStringLiteral("短信超时时间(分钟)请填写1到1440之间的整数，设置未保存");
        QTest::newRow("refresh too large")
            << "编辑框_余额刷新"
            << "86400" << QStringLiteral("余额刷新的时间(秒)请填写1到3600之间的整数，设置未保存");
    }

    void numberThatIsNoWholeNumberInRangeIsRefusedNamingItsBox()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ClientFixture fixture(config());
        fixture.storeSettings({});
        QVERIFY(fixture.context.settings().load());
        SettingsPage page(fixture.context, fixture.host);
        page.applySettings(*fixture.context.settings().stored());
        const SettingsUpdate before = fixture.context.settings().options();

        child<QLineEdit>(&page, "编辑框_短信超时")->setText(QStringLiteral("30"));
        child<QLineEdit>(&page, box.toUtf8().constData())->setText(typed);
        save(page);
        QCOMPARE(fixture.messages.last().text, message);
        QCOMPARE(fixture.messages.last().icon, MessageIcon::Information);
        // Nothing is saved, not even the good box.
        QCOMPARE(fixture.storedColumn("interval"), std::string("8"));
        QCOMPARE(fixture.storedColumn("overtime"), std::string("10"));
        QCOMPARE(fixture.storedColumn("Refresh"), std::string("15"));
        // The refused box shows its saved value again, ready to be typed over.
        auto* refused = child<QLineEdit>(&page, box.toUtf8().constData());
        QCOMPARE(refused->text(), QString::number(std::stoi(fixture.storedColumn(
                                      box == QStringLiteral("编辑框_短信间隔")   ? "interval"
                                      : box == QStringLiteral("编辑框_短信超时") ? "overtime"
                                                                                 : "Refresh"))));
        QVERIFY(refused->hasFocus() || !page.isVisible());
        // The polling goes on with the last usable value of the refused box.
        const SettingsUpdate& now = fixture.context.settings().options();
        if (box == QStringLiteral("编辑框_短信间隔")) {
            QCOMPARE(now.pollIntervalSeconds, before.pollIntervalSeconds);
        }

        // Once the box holds a number again, it is saved and used.
        child<QLineEdit>(&page, box.toUtf8().constData())->setText(QStringLiteral("12"));
        save(page);
        QCOMPARE(fixture.messages.last().text, QStringLiteral("保存成功"));
        QCOMPARE(fixture.storedColumn("overtime"),
                 std::string(box == QStringLiteral("编辑框_短信超时") ? "12" : "30"));
    }

    void codeLengthsAreSavedOnlyWhenTheShortestIsNotAboveTheLongest()
    {
        ClientFixture fixture(config());
        fixture.storeSettings({});
        QVERIFY(fixture.context.settings().load());
        SettingsPage page(fixture.context, fixture.host);
        page.applySettings(*fixture.context.settings().stored());
        auto* shortest = child<QLineEdit>(&page, "编辑框12");
        auto* longest = child<QLineEdit>(&page, "编辑框13");
        QCOMPARE(shortest->text(), QStringLiteral("4"));
        QCOMPARE(longest->text(), QStringLiteral("9"));

        // 12 to 9 is refused; the extraction goes on with 4 to 9 meanwhile.
        shortest->setText(QStringLiteral("12"));
        QCOMPARE(fixture.context.settings().options().codeMin, std::optional<int>(4));
        save(page);
        QCOMPARE(fixture.messages.last().text, QStringLiteral("验证码最短位数不能大于最长位数，设置未保存"));
        QCOMPARE(shortest->text(), QStringLiteral("4"));
        QCOMPARE(fixture.storedColumn("code_min"), std::string("4"));

        shortest->setText(QStringLiteral("6"));
        longest->setText(QStringLiteral("6"));
        QCOMPARE(fixture.context.settings().options().codeMin, std::optional<int>(6));
        QCOMPARE(fixture.context.settings().options().codeMax, std::optional<int>(6));
        save(page);
        QCOMPARE(fixture.messages.last().text, QStringLiteral("保存成功"));
        QCOMPARE(fixture.storedColumn("code_min"), std::string("6"));
        QCOMPARE(fixture.storedColumn("code_max"), std::string("6"));

        // Only the longest was typed: it goes back.
        longest->setText(QStringLiteral("5"));
        save(page);
        QCOMPARE(fixture.messages.last().text, QStringLiteral("验证码最短位数不能大于最长位数，设置未保存"));
        QCOMPARE(shortest->text(), QStringLiteral("6"));
        QCOMPARE(longest->text(), QStringLiteral("6"));
        longest->setText(QStringLiteral("21"));
        save(page);
        QCOMPARE(fixture.messages.last().text,
                 QStringLiteral("验证码最长位数请填写1到20之间的整数，设置未保存"));
        QCOMPARE(longest->text(), QStringLiteral("6"));
        QCOMPARE(fixture.storedColumn("code_max"), std::string("6"));

        // The next start shows what was saved.
        QVERIFY(fixture.context.settings().load());
        SettingsPage again(fixture.context, fixture.host);
        again.applySettings(*fixture.context.settings().stored());
        QCOMPARE(child<QLineEdit>(&again, "编辑框12")->text(), QStringLiteral("6"));
        QCOMPARE(child<QLineEdit>(&again, "编辑框13")->text(), QStringLiteral("6"));
    }

    void storedNumberNoTimerCouldRunWithShowsTheNewFilesValue()
    {
        ClientFixture fixture(config());
        fixture.storeSettings(
            {.pollIntervalSeconds = std::string("abc"), .timeoutMinutes = std::string("0")});
        QVERIFY(fixture.context.settings().load());
        QCOMPARE(fixture.context.settings().options().pollIntervalSeconds, std::optional<std::string>("8"));
        SettingsPage page(fixture.context, fixture.host);
        page.applySettings(*fixture.context.settings().stored());
        QCOMPARE(child<QLineEdit>(&page, "编辑框_短信间隔")->text(), QStringLiteral("8"));
        QCOMPARE(child<QLineEdit>(&page, "编辑框_短信超时")->text(), QStringLiteral("10"));
        QCOMPARE(fixture.context.settings().options().timeoutMinutes, std::optional<std::string>("10"));
    }

    void fileThatCannotBeWrittenIsReported()
    {
        ClientFixture fixture(config());
        fixture.storeSettings({});
        QVERIFY(fixture.context.settings().load());
        SettingsPage page(fixture.context, fixture.host);
        page.applySettings(*fixture.context.settings().stored());
        child<QLineEdit>(&page, "编辑框_短信间隔")->setText(QStringLiteral("20"));

        // Another program holds the file locked for writing.
        SqliteDatabase other(fixture.store.path(), SQLITE_OPEN_READWRITE);
        QVERIFY(other.execute("BEGIN EXCLUSIVE"));
        save(page);
        const QString text = fixture.messages.last().text;
        QVERIFY2(text.startsWith(QStringLiteral("保存失败")), qPrintable(text));
        QVERIFY2(text.contains(QString::fromStdString(fixture.store.path())), qPrintable(text));
        QVERIFY(other.execute("ROLLBACK"));
        QCOMPARE(fixture.storedColumn("interval"), std::string("8"));
    }
};

QTEST_MAIN(SettingsPageTest)
#include "SettingsPage_qtest.moc"
