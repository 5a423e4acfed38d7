// Typed text the platform cannot take: a form whose box holds a character GBK lacks (an emoji)
// sends nothing and names the box, in every kind of form that sends typed text (a window, a
// page, a record filter).
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "account/ui/ChangePasswordWindow.h"
#include "dockings/DockingRequests.h"
#include "dockings/ui/DockingLookupWindow.h"
#include "dockings/ui/DockingRemarkWindow.h"
#include "dockings/ui/JoinDockingWindow.h"
#include "projects/ui/ProjectListPage.h"
#include "records/ui/SmsRecordsPage.h"
#include "support/ScriptedPlatform.h"
#include "support/gui/ClientFixture.h"

#include <functional>

using namespace orvane;
using orvane::test::child;

namespace {

struct FormCase {
    const char* name;
    std::function<QWidget*(test::PageFixture&, QWidget& opener)> open;
    const char* box;
    const char* button;
    QString label; // as the message names it
};

std::vector<FormCase> formCases()
{
    const DockingRow row{"D1-1", "[1001]", "0.1", "0.1", "1", "", "", ""};
    return {
        {"docking remark",
         [row](test::PageFixture& f, QWidget& o) { return new DockingRemarkWindow(f.context, row, 0, &o); },
         "编辑框1", "按钮1", QStringLiteral("请输入要备注的内容")},
        {"docking code",
         [](test::PageFixture& f, QWidget& o) { return new JoinDockingWindow(f.context, &o); }, "编辑框1",
         "按钮1", QStringLiteral("邀请卡商的对接码")},
        {"phone number",
         [](test::PageFixture& f, QWidget& o) { return new DockingLookupWindow(f.context, &o); }, "编辑框1",
         "按钮1", QStringLiteral("请输入手机号")},
        {"password", [](test::PageFixture& f, QWidget& o) { return new ChangePasswordWindow(f.context, &o); },
         "编辑框2", "按钮1", QStringLiteral("平台密码")},
        {"record filter",
         [](test::PageFixture& f, QWidget&) { return new SmsRecordsPage(f.context, f.host); }, "编辑框6",
         "使用查询", QStringLiteral("手机号")},
        {"keyword", [](test::PageFixture& f, QWidget&) { return new ProjectListPage(f.context, f.host); },
         "编辑框5", "按钮11", QStringLiteral("关键词")},
    };
}

} // namespace

class UnsendableTextTest : public QObject {
    Q_OBJECT

private slots:
    void textGbkLacksIsRefusedBeforeSending_data()
    {
        QTest::addColumn<int>("index");
        const std::vector<FormCase> cases = formCases();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            QTest::newRow(cases[i].name) << static_cast<int>(i);
        }
    }

    void textGbkLacksIsRefusedBeforeSending()
    {
        QFETCH(int, index);
        const FormCase c = formCases()[static_cast<std::size_t>(index)];
        test::ScriptedPlatform platform([](const test::PlatformCall&) { return std::string("1"); });
        test::PageFixture fixture(platform.endpoints());
        test::useLogin(fixture.context, {"user01", "secret", "api_user01", "tok", {}, "q", "a"});
        QWidget opener;
        QPointer<QWidget> window = c.open(fixture, opener);
        window->show();
        QTest::qWait(50);
        const std::size_t callsBefore = platform.calls().size();

        child<QLineEdit>(window, c.box)->setText(QStringLiteral("联系🙂卡商66"));
        QTest::mouseClick(child<QPushButton>(window, c.button), Qt::LeftButton);
        QCOMPARE(fixture.messages.last().text,
                 QStringLiteral("“") + c.label +
                     QStringLiteral("”中有平台无法接收的字符（如表情符号），请删除后重试"));
        QTest::qWait(100);
        QCOMPARE(platform.calls().size(), callsBefore);

        // Without it the form sends.
        child<QLineEdit>(window, c.box)->setText(QStringLiteral("联系卡商66"));
        if (QString::fromUtf8(c.name) == QStringLiteral("password")) {
            child<QLineEdit>(window, "编辑框3")->setText(QStringLiteral("联系卡商66"));
        }
        QTest::mouseClick(child<QPushButton>(window, c.button), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(platform.calls().size() > callsBefore, test::kWaitMs);
        delete window.data();
    }
};

QTEST_MAIN(UnsendableTextTest)
#include "UnsendableText_qtest.moc"
