// The API account window: a new name saved against the sandbox, whose token the receive tab's
// next requests use (a polling pass may be running at the switch); a refused save and one without
// a token keep the name and token in force; the copy; no closing while the save runs.
#include "member/ui/ApiAccountWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "gui/GbkText.h"
#include "receive/ReceiveList.h"
#include "receive/ui/ReceivePage.h"
#include "support/SandboxProcess.h"
#include "support/ScriptedPlatform.h"
#include "support/gui/ClientFixture.h"
#include "support/gui/ListView.h"
#include "text/Text.h"

#include <atomic>
#include <memory>
#include <thread>

using namespace orvane;
using orvane::support::SandboxProcess;
using orvane::test::child;
using orvane::test::kWaitMs;

namespace {

// Drives the API account window through its real widgets, with PageFixture supplying the login
// context, the manual clock, the recorded messages and the clipboard. Two slots talk to a sandbox
// process that judges the save itself; the others use a scripted platform, which can hold an
// answer back or leave out the token. The login in the context is the shared state: a successful
// save replaces account name and token there, and the receive page takes its token from the same
// place. A failed save must leave both as they were.
constexpr std::chrono::milliseconds kInterval{8000}; // the interval box of a new settings file

// Finds the box by its object name, so renaming the widget in the window breaks these tests and
// not the build.
QLineEdit* nameBox(const QWidget* window)
{
    return child<QLineEdit>(window, "编辑框1");
}

QPushButton* renewButton(const QWidget* window)
{
    return child<QPushButton>(window, "按钮_随机生产API账号");
}

// Accepts exactly 14 ASCII letters or digits. The bound of 127 is needed because
// isLetterOrNumber() is also true for characters such as Chinese ones.
bool isApiAccountName(const QString& name)
{
    if (name.size() != 14) {
        return false;
    }
    for (const QChar c : name) {
        if (c.unicode() > 127 || !c.isLetterOrNumber()) {
            return false;
        }
    }
    return true;
}

} // namespace

class ApiAccountWindowTest : public QObject {
    Q_OBJECT

private slots:
    void newNameAndItsTokenServeTheNextRequests()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.started(), sandbox.error().c_str());
        test::PageFixture fixture(sandbox.endpoints(), sandbox.platform());
        QVERIFY(fixture.logIn("demo01", "demo123456"));
        test::changeLogin(fixture.context, [&](LoginState& login) {
            login.securityQuestion = utf8ToGbk("你喜欢的颜色是什么");
            login.securityAnswer = utf8ToGbk("蓝色");
        });
        const std::string oldToken = fixture.context.login().token;

        ReceivePage receive(fixture.context, fixture.host);
        receive.show();
        receive.frameShown();
        auto* projects = child<QComboBox>(&receive, "收码_项目");
        QTRY_VERIFY_WITH_TIMEOUT(projects->count() > 1, kWaitMs);
        projects->setCurrentIndex(projects->findText(QStringLiteral("[1001]"), Qt::MatchStartsWith));
        child<QLineEdit>(&receive, "编辑框4")->setText(QStringLiteral("1"));
        auto* obtain = child<QPushButton>(&receive, "按钮3");
        QTest::mouseClick(obtain, Qt::LeftButton);
        QVERIFY(fixture.finish(obtain));
        const auto* list = child<QTableView>(&receive, "超级列表框1");
        QCOMPARE(test::rowCount(list), 1);
        const QString phone = test::cellText(list, 0, static_cast<int>(ReceiveColumn::Phone));

        ApiAccountWindow window(fixture.context, fixture.host);
        window.show();
        QCOMPARE(nameBox(&window)->text(), QStringLiteral("api_demo01"));

        // A polling pass starts with the old token and may still run when the token changes.
        fixture.clock.advance(kInterval);
        QTest::mouseClick(renewButton(&window), Qt::LeftButton);
        QVERIFY(fixture.finish(renewButton(&window)));
        QCOMPARE(fixture.messages.last().text, QStringLiteral("保存成功,请重新登录API获取Token"));
        QCOMPARE(fixture.messages.last().icon, MessageIcon::Information);
        const QString name = nameBox(&window)->text();
        QVERIFY2(isApiAccountName(name), qPrintable(name));
        QCOMPARE(fromGbk(fixture.context.login().apiAccount), name);
        QVERIFY(!fixture.context.login().token.empty());
        QVERIFY(fixture.context.login().token != oldToken);

        // The code arrives through the passes that follow, which carry the new token.
        QTRY_VERIFY_WITH_TIMEOUT(!receive.pollPassRunning(), kWaitMs);
        QVERIFY(sandbox.deliver(toGbk(phone), utf8ToGbk("验证码：654321，请勿泄露")));
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (!receive.pollPassRunning()) {
                    fixture.clock.advance(kInterval);
                }
                return test::cellText(list, 0, static_cast<int>(ReceiveColumn::Status)) ==
                       QStringLiteral("成功");
            },
            kWaitMs));
        QCOMPARE(test::cellText(list, 0, static_cast<int>(ReceiveColumn::Code)), QStringLiteral("654321"));
    }

    void refusedSaveKeepsTheNameInForce()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.started(), sandbox.error().c_str());
        test::PageFixture fixture(sandbox.endpoints(), sandbox.platform());
        QVERIFY(fixture.logIn("demo01", "demo123456"));
        test::changeLogin(fixture.context, [&](LoginState& login) {
            login.securityQuestion = utf8ToGbk("你喜欢的颜色是什么");
            login.securityAnswer = utf8ToGbk("红色");
        });
        const std::string token = fixture.context.login().token;

        ApiAccountWindow window(fixture.context, fixture.host);
        QTest::mouseClick(renewButton(&window), Qt::LeftButton);
        QVERIFY(fixture.finish(renewButton(&window)));
        QCOMPARE(fixture.messages.last().text, QStringLiteral("失败了，请重试"));
        QCOMPARE(fixture.messages.last().icon, MessageIcon::Information);
        QCOMPARE(nameBox(&window)->text(), QStringLiteral("api_demo01"));
        QCOMPARE(fixture.context.login().apiAccount, std::string("api_demo01"));
        QCOMPARE(fixture.context.login().token, token);
    }

    void answerWithoutTokenIsAFailureAndASaveOutlivesItsWindow()
    {
        std::atomic<bool> release = false;
        std::atomic<int> saves = 0;
        test::ScriptedPlatform platform([&](const test::PlatformCall& call) -> std::string {
            if (++saves == 1) {
                return "1|" + *call.value("apizh") + "|";
            }
            while (!release) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return "1|" + *call.value("apizh") + "|NEWTOKEN";
        });
        test::PageFixture fixture(platform.endpoints());
        test::useLogin(fixture.context, {"user01", "secret", "api_user01", "OLDTOKEN", {}, "q", "a"});

        QWidget frame;
        QPointer<ApiAccountWindow> window = new ApiAccountWindow(fixture.context, fixture.host, &frame);
        window->setWindowFlag(Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        const QString caption = window->windowTitle();
        QTest::mouseClick(renewButton(window), Qt::LeftButton);
        QVERIFY(fixture.finish(renewButton(window)));
        QCOMPARE(fixture.messages.last().text, QStringLiteral("失败了，请重试"));
        QCOMPARE(nameBox(window)->text(), QStringLiteral("api_user01"));
        QCOMPARE(fixture.context.login().token, std::string("OLDTOKEN"));

        // While the second save is out the window says so, and closing it does not end the save.
        QTest::mouseClick(renewButton(window), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(saves.load(), 2, kWaitMs);
        QVERIFY(!renewButton(window)->isEnabled());
        QCOMPARE(window->windowTitle(), caption + QStringLiteral("（正在处理，请稍候…）"));
        const std::size_t shownBefore = fixture.messages.shown().size();
        QVERIFY(window->close());
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), kWaitMs);
        QCOMPARE(fixture.context.login().token, std::string("OLDTOKEN"));
        release = true;
        // The new token still reaches the client, and its message the frame.
        QTRY_COMPARE_WITH_TIMEOUT(fixture.context.login().token, std::string("NEWTOKEN"), kWaitMs);
        QCOMPARE(fixture.messages.shown().size(), shownBefore + 1);
        const test::PlatformCall save = platform.calls().back();
        QCOMPARE(save.names(), (std::vector<std::string>{"t", "apizh", "zh", "mbwt", "mbda"}));
        QCOMPARE(fixture.context.login().apiAccount, *save.value("apizh"));
    }

    // After a question change the texts travel as typed (GBK); after a security check as the
    // check sent them, as UTF-8 escapes.
    void proofTravelsInTheFormThatStoredIt()
    {
        test::ScriptedPlatform platform([](const test::PlatformCall& call) -> std::string {
            return "1|" + *call.value("apizh") + "|NEWTOKEN";
        });
        test::PageFixture fixture(platform.endpoints());
        const std::string question = utf8ToGbk("你的外婆名称叫什么");
        const std::string answer = utf8ToGbk("李&外婆");
        struct Case {
            bool asTyped;
            std::string mbwt;
            std::string mbda;
        };
        const Case cases[] = {
            {true, "%C4%E3%B5%C4%CD%E2%C6%C5%C3%FB%B3%C6%BD%D0%CA%B2%C3%B4", "%C0%EE%26%CD%E2%C6%C5"},
            {false, "%E4%BD%A0%E7%9A%84%E5%A4%96%E5%A9%86%E5%90%8D%E7%A7%B0%E5%8F%AB%E4%BB%80%E4%B9%88",
             "%E6%9D%8E%26%E5%A4%96%E5%A9%86"},
        };
        for (const Case& item : cases) {
            test::useLogin(
                fixture.context,
                {"user01", "secret", "api_user01", "OLDTOKEN", {}, question, answer, item.asTyped});
            ApiAccountWindow window(fixture.context, fixture.host);
            window.show();
            QTest::mouseClick(renewButton(&window), Qt::LeftButton);
            QVERIFY(fixture.finish(renewButton(&window)));
            const test::PlatformCall save = platform.calls().back();
            QCOMPARE(save.pairs.at(3).second, item.mbwt);
            QCOMPARE(save.pairs.at(4).second, item.mbda);
        }
    }

    void copyPutsTheNameOnTheClipboard()
    {
        test::ScriptedPlatform platform;
        test::PageFixture fixture(platform.endpoints());
        test::changeLogin(fixture.context, [&](LoginState& login) { login.apiAccount = "api_user01"; });
        ApiAccountWindow window(fixture.context, fixture.host);
        QTest::mouseClick(child<QPushButton>(&window, "按钮_复制"), Qt::LeftButton);
        QCOMPARE(fixture.clipboard.text(), QStringLiteral("api_user01"));
        QCOMPARE(fixture.messages.last().text, QStringLiteral("快捷复制Ctrl + V 即可粘贴！"));

        // Enter copies too; it never renews the name, which changes the account.
        fixture.clipboard.setText(QString());
        window.show();
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(fixture.clipboard.text(), QStringLiteral("api_user01"));
        QVERIFY(platform.calls().empty());
    }
};

QTEST_MAIN(ApiAccountWindowTest)
#include "ApiAccountWindow_qtest.moc"
