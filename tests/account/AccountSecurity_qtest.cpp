// Registration from the login window, the security check in front of the guarded windows, and the
// two changes it guards, against the sandbox.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "account/ui/ChangePasswordWindow.h"
#include "account/ui/RegisterWindow.h"
#include "account/ui/SecurityCheckPassed.h"
#include "account/ui/SecurityCheckWindow.h"
#include "account/ui/SecurityQuestionWindow.h"
#include "app/LoginWindow.h"
#include "app/MainWindow.h"
#include "store/LocalStore.h"
#include "support/SandboxProcess.h"
#include "support/ScriptedPlatform.h"
#include "support/gui/ClientFixture.h"
#include "text/Text.h"

using namespace orvane;
using orvane::support::SandboxProcess;
using orvane::test::child;
using orvane::test::ClientFixture;
using orvane::test::kWaitMs;
using orvane::test::topLevel;

namespace {

// The same object name, such as 编辑框1, occurs in several windows, so the window argument decides
// which field is meant.
QLineEdit* edit(const QWidget* window, const char* name)
{
    return child<QLineEdit>(window, name);
}

QPushButton* button(const QWidget* window, const char* name)
{
    return child<QPushButton>(window, name);
}

QComboBox* combo(const QWidget* window, const char* name)
{
    return child<QComboBox>(window, name);
}

QStringList entries(const QComboBox* box)
{
    QStringList items;
    for (int index = 0; index < box->count(); ++index) {
        items << box->itemText(index);
    }
    return items;
}

} // namespace

class AccountSecurityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SandboxProcess> sandbox_;

    // Reads the running sandbox, so it can be called only once initTestCase has filled sandbox_.
    PlatformConfig sandboxConfig() const
    {
        return test::configFor(sandbox_->endpoints(), sandbox_->platform());
    }

    // A client logged in as the account, its settings file prepared.
    std::unique_ptr<ClientFixture> loggedIn(const char* account, const char* password)
    {
        auto fixture = std::make_unique<ClientFixture>(sandboxConfig());
        fixture->store.prepare();
        fixture->context.settings().load();
        fixture->context.useEndpoints(sandbox_->endpoints());
        if (!fixture->logIn(account, password)) {
            return nullptr;
        }
        return fixture;
    }

    // Answers the open security check window and waits for its answer.
    enum class Confirmation { Button, Enter };
    static void answerCheck(ClientFixture& fixture, SecurityCheckWindow* window, const QString& question,
                            const QString& answer, Confirmation confirmation = Confirmation::Button)
    {
        combo(window, "组合框1")->setCurrentText(question);
        edit(window, "编辑框1")->setText(answer);
        const std::size_t before = fixture.messages.shown().size();
        if (confirmation == Confirmation::Enter) {
            QTest::keyClick(edit(window, "编辑框1"), Qt::Key_Return);
        } else {
            QTest::mouseClick(button(window, "按钮1"), Qt::LeftButton);
        }
        QVERIFY(QTest::qWaitFor([&] { return fixture.messages.shown().size() > before; }, kWaitMs));
    }

private slots:
    void initTestCase()
    {
        sandbox_ = std::make_unique<SandboxProcess>();
        QVERIFY2(sandbox_->started(), sandbox_->error().c_str());
    }

    // Also runs after a test that a failed check left early, so the tests can create windows with
    // plain new and leave them open.
    void cleanup() { ClientFixture::deleteWindows(); }

    void windowsCarryTheirNamesAndLists()
    {
        ClientFixture fixture(sandboxConfig());
        auto* check = new SecurityCheckWindow(fixture.context);
        QCOMPARE(check->windowTitle(), QStringLiteral("密保验证"));
        // The first comparison ties the box to questions(); the second pins the texts and their
        // order, so a change made to both at once still shows.
        QCOMPARE(entries(combo(check, "组合框1")), SecurityCheckWindow::questions());
        QCOMPARE(entries(combo(check, "组合框1")), (QStringList{"你喜欢的颜色是什么", "你小学老师名字是什么",
                                                                "你喜欢的音乐叫什么", "你的偶像名字是什么"}));
        QCOMPARE(button(check, "按钮1")->text(), QStringLiteral("确 认"));
        QCOMPARE(child<QLabel>(check, "标签2")->buddy(), edit(check, "编辑框1"));

        auto* question = new SecurityQuestionWindow(fixture.context);
        QCOMPARE(question->windowTitle(), QStringLiteral("修改密保"));
        QCOMPARE(combo(question, "组合框1")->count(), 7);
        QVERIFY(!SecurityCheckWindow::questions().contains(combo(question, "组合框1")->currentText()));
        QCOMPARE(button(question, "按钮1")->text(), QStringLiteral("确认修改"));

        auto* password = new ChangePasswordWindow(fixture.context);
        QCOMPARE(password->windowTitle(), QStringLiteral("修改密码"));
        QCOMPARE(child<QLabel>(password, "标签2")->buddy(), edit(password, "编辑框2"));
        QCOMPARE(child<QLabel>(password, "标签3")->buddy(), edit(password, "编辑框3"));
    }

    void registrationShowsBankFieldsForDevelopers()
    {
        ClientFixture fixture(sandboxConfig());
        auto* window = new RegisterWindow(fixture.context);
        window->show();
        QCOMPARE(window->windowTitle(), QStringLiteral("用户注册"));
        const char* bankControls[] = {"编辑框9", "编辑框8", "编辑框7", "组合框3",
                                      "标签9",   "标签10",  "标签11",  "标签12"};
        const auto bankVisible = [&](bool visible) {
            for (const char* name : bankControls) {
                if (child<QWidget>(window, name)->isVisible() != visible) {
                    return false;
                }
            }
            return true;
        };
        QVERIFY(bankVisible(false));
        combo(window, "组合框1")->setCurrentText(QStringLiteral("开发用户"));
        QVERIFY(bankVisible(true));
        combo(window, "组合框3")->setCurrentText(QStringLiteral("招商银行"));
        QCOMPARE(edit(window, "编辑框10")->text(), QStringLiteral("招商银行"));
        combo(window, "组合框1")->setCurrentText(QStringLiteral("普通用户"));
        QVERIFY(bankVisible(false));
        QVERIFY(!edit(window, "编辑框10")->isVisible());
        QVERIFY(!edit(window, "编辑框11")->isVisible());
        QCOMPARE(edit(window, "编辑框11")->text().toStdString(), fixture.context.config().registrationCode);

        // The first failing check speaks; nothing is sent.
        edit(window, "编辑框1")->setText(QStringLiteral("abcde"));
        QTest::mouseClick(button(window, "按钮1"), Qt::LeftButton);
        QCOMPARE(fixture.messages.last().text, QStringLiteral("用户账号最少不能低于6位"));
        QVERIFY(button(window, "按钮1")->isEnabled());
    }

    void newAccountRegistersAndLogsIn()
    {
        ClientFixture fixture(sandboxConfig());
        QPointer<LoginWindow> login = new LoginWindow(fixture.context);
        login->setAttribute(Qt::WA_DeleteOnClose);
        login->show();
        QVERIFY(QTest::qWaitFor([&] { return login->stage() == LoginWindow::Stage::Ready; }, kWaitMs));

        QTest::mouseClick(button(login, "超级按钮1"), Qt::LeftButton);
        QPointer<RegisterWindow> window = login->findChild<RegisterWindow*>();
        QVERIFY(window && window->isVisible());
        QVERIFY(window->isModal());
        combo(window, "组合框1")->setCurrentText(QStringLiteral("开发用户"));
        edit(window, "编辑框1")->setText(QStringLiteral("注册新人01"));
        edit(window, "编辑框2")->setText(QStringLiteral("pass&word1"));
        edit(window, "编辑框3")->setText(QStringLiteral("pass&word1"));
        edit(window, "编辑框4")->setText(QStringLiteral("31415926"));
        edit(window, "编辑框5")->setText(QStringLiteral("newcomer@mail.cn"));
        edit(window, "编辑框6")->setText(QStringLiteral("深红"));
        edit(window, "编辑框8")->setText(QStringLiteral("6222000011112222"));
        edit(window, "编辑框7")->setText(QStringLiteral("李雷"));
        combo(window, "组合框3")->setCurrentText(QStringLiteral("中信银行"));
        QTest::mouseClick(button(window, "按钮1"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return window.isNull(); }, kWaitMs));
        QCOMPARE(fixture.messages.last().text, QStringLiteral("开通成功"));
        QCOMPARE(edit(login, "编辑框1")->text(), QStringLiteral("注册新人01"));
        QCOMPARE(edit(login, "编辑框2")->text(), QStringLiteral("pass&word1"));

        // The same account again is refused and the window stays.
        QTest::mouseClick(button(login, "超级按钮1"), Qt::LeftButton);
        window = login->findChild<RegisterWindow*>();
        edit(window, "编辑框1")->setText(QStringLiteral("注册新人01"));
        edit(window, "编辑框2")->setText(QStringLiteral("pass&word1"));
        edit(window, "编辑框3")->setText(QStringLiteral("pass&word1"));
        edit(window, "编辑框4")->setText(QStringLiteral("27182818"));
        edit(window, "编辑框5")->setText(QStringLiteral("other@mail.cn"));
        edit(window, "编辑框6")->setText(QStringLiteral("深红"));
        QTest::mouseClick(button(window, "按钮1"), Qt::LeftButton);
        QVERIFY(fixture.finish(button(window, "按钮1")));
        QCOMPARE(fixture.messages.last().text, QStringLiteral("此账号已经存在！请更换用户账号注册"));
        QVERIFY(window->isVisible());
        window->close();

        QTest::mouseClick(button(login, "按钮1"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return topLevel<MainWindow>() != nullptr; }, kWaitMs));
        QCOMPARE(fixture.context.login().userType, UserType::Developer);
    }

    void automaticLoginWaitsWhileRegistering()
    {
        ClientFixture fixture(sandboxConfig());
        SettingsUpdate earlier;
        earlier.login = RememberedLogin{"demo01", "demo123456", true};
        earlier.autoLogin = true;
        fixture.storeSettings(earlier);
        QPointer<LoginWindow> login = new LoginWindow(fixture.context);
        login->setAttribute(Qt::WA_DeleteOnClose);
        login->show();
        QVERIFY(QTest::qWaitFor([&] { return login->stage() == LoginWindow::Stage::Ready; }, kWaitMs));
        QTest::mouseClick(button(login, "超级按钮1"), Qt::LeftButton);
        // The automatic login in passwordChangeLetsTheNextAutomaticLoginIn needs no more than 2000
        // ms on this clock, so 5000 ms without one shows that the open register window holds it
        // back.
        fixture.clock.advance(std::chrono::milliseconds(5000));
        // There is no event to wait for when nothing may happen, so 50 ms of real time give a
        // wrongly started login the chance to show.
        QTest::qWait(50);
        QCOMPARE(login->stage(), LoginWindow::Stage::Ready);
        QVERIFY(topLevel<MainWindow>() == nullptr);
    }

    void gateOpensTheCheckUntilItPassed()
    {
        auto fixture = loggedIn("demo01", "demo123456");
        QVERIFY(fixture);
        QWidget parent;
        int opened = 0;
        const auto open = [&] {
            ++opened;
        };

        // The member centre's link asks modally, the menu entries without blocking.
        QPointer<QWidget> modal =
            openAfterSecurityCheck(fixture->context, &parent, open, GateModality::Modal);
        QVERIFY(qobject_cast<SecurityCheckWindow*>(modal.data()) != nullptr);
        QVERIFY(modal->isModal());
        // Esc closes it, as its close button does.
        modal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(modal));
        QCOMPARE(QApplication::focusWidget(), edit(modal, "编辑框1"));
        QTest::keyClick(modal, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return modal.isNull(); }, kWaitMs));

        QPointer<QWidget> check = openAfterSecurityCheck(fixture->context, &parent, open);
        QVERIFY(qobject_cast<SecurityCheckWindow*>(check.data()) != nullptr);
        QVERIFY(!check->isModal());
        QCOMPARE(opened, 0);

        // A wrong answer stores nothing; the window stays.
        answerCheck(*fixture, static_cast<SecurityCheckWindow*>(check.data()),
                    QStringLiteral("你喜欢的颜色是什么"), QStringLiteral("红色"));
        QCOMPARE(fixture->messages.last().text, QStringLiteral("你的密保答案不正确！"));
        QCOMPARE(fixture->context.login().securityAnswer, std::string());
        QVERIFY(!securityCheckPassed(fixture->context));
        QVERIFY(!check.isNull());
        QVERIFY(fixture->finish(button(check, "按钮1")));

        answerCheck(*fixture, static_cast<SecurityCheckWindow*>(check.data()),
                    QStringLiteral("你喜欢的颜色是什么"), QStringLiteral("蓝色"), Confirmation::Enter);
        QCOMPARE(fixture->messages.last().text, QStringLiteral("验证成功,请重新打开相应功能."));
        QCOMPARE(fixture->messages.last().icon, MessageIcon::Information);
        QVERIFY(QTest::qWaitFor([&] { return check.isNull(); }, kWaitMs));
        QVERIFY(securityCheckPassed(fixture->context));
        QCOMPARE(fixture->context.login().securityAnswer, utf8ToGbk("蓝色"));
        QCOMPARE(opened, 0); // the user opens the function again

        QCOMPARE(openAfterSecurityCheck(fixture->context, &parent, open, GateModality::Modal), nullptr);
        QCOMPARE(opened, 1);
    }

    void mainWindowEntriesGoThroughTheGate()
    {
        auto fixture = loggedIn("demo01", "demo123456");
        QVERIFY(fixture);
        auto* window = new MainWindow(fixture->context);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        for (const char* entry : {"菜单_修改密码", "菜单_修改安全问题"}) {
            window->findChild<QAction*>(QString::fromUtf8(entry))->trigger();
            QPointer<SecurityCheckWindow> check = window->findChild<SecurityCheckWindow*>();
            QVERIFY(check && check->isVisible());
            QVERIFY(!check->isModal());
            check->close();
            QVERIFY(QTest::qWaitFor([&] { return check.isNull(); }, kWaitMs));
        }
        fixture->context.markSecurityCheckPassed();
        window->findChild<QAction*>(QStringLiteral("菜单_修改密码"))->trigger();
        QVERIFY(window->findChild<ChangePasswordWindow*>() != nullptr);
        window->findChild<QAction*>(QStringLiteral("菜单_修改安全问题"))->trigger();
        QVERIFY(window->findChild<SecurityQuestionWindow*>() != nullptr);
        QVERIFY(window->findChild<SecurityCheckWindow*>() == nullptr);
    }

    void passwordChangeLetsTheNextAutomaticLoginIn()
    {
        auto fixture = loggedIn("lowfund01", "lowfund123456");
        QVERIFY(fixture);
        SettingsUpdate remembered;
        remembered.login = RememberedLogin{"lowfund01", "lowfund123456", true};
        remembered.autoLogin = true;
        fixture->store.saveSettings(remembered);

        QWidget parent;
        auto* check =
            static_cast<SecurityCheckWindow*>(openAfterSecurityCheck(fixture->context, &parent, [] {}));
        answerCheck(*fixture, check, QStringLiteral("你的偶像名字是什么"), QStringLiteral("周杰伦"));
        QVERIFY(securityCheckPassed(fixture->context));

        auto* window = new ChangePasswordWindow(fixture->context);
        window->show();
        QCOMPARE(window->focusWidget(), edit(window, "编辑框2"));
        edit(window, "编辑框2")->setText(QStringLiteral("12345"));
        edit(window, "编辑框3")->setText(QStringLiteral("12345"));
        QTest::mouseClick(button(window, "按钮1"), Qt::LeftButton);
        QCOMPARE(fixture->messages.last().text, QStringLiteral("用户密码最少不能低于6位"));
        // Enter in the new password moves on to its repetition, and submits from there.
        edit(window, "编辑框2")->setText(QStringLiteral("新密码lf01"));
        QTest::keyClick(edit(window, "编辑框2"), Qt::Key_Return);
        QCOMPARE(window->focusWidget(), edit(window, "编辑框3"));
        edit(window, "编辑框3")->setText(QStringLiteral("新密码lf02"));
        QTest::keyClick(edit(window, "编辑框3"), Qt::Key_Return);
        QCOMPARE(fixture->messages.last().text, QStringLiteral("两次的密码不一致"));

        edit(window, "编辑框3")->setText(QStringLiteral("新密码lf01"));
        QTest::mouseClick(button(window, "按钮1"), Qt::LeftButton);
        QVERIFY(fixture->finish(button(window, "按钮1")));
        QCOMPARE(fixture->messages.last().text, QStringLiteral("修改成功了！"));
        QVERIFY(window->isVisible());
        QCOMPARE(fixture->context.login().password, utf8ToGbk("新密码lf01"));
        QCOMPARE(fixture->store.loadSettings()->password, utf8ToGbk("新密码lf01"));
        window->close();

        // The next start logs in by itself with the new password.
        QPointer<LoginWindow> login = new LoginWindow(fixture->context);
        login->setAttribute(Qt::WA_DeleteOnClose);
        login->show();
        QVERIFY(QTest::qWaitFor([&] { return login->stage() == LoginWindow::Stage::Ready; }, kWaitMs));
        fixture->clock.advance(std::chrono::milliseconds(2000));
        QVERIFY(QTest::qWaitFor([&] { return topLevel<MainWindow>() != nullptr; }, kWaitMs));
    }

    void securityQuestionChangeProvesWithTheCheckedAnswer()
    {
        auto fixture = loggedIn("normal01", "normal123456");
        QVERIFY(fixture);
        QWidget parent;
        auto* check =
            static_cast<SecurityCheckWindow*>(openAfterSecurityCheck(fixture->context, &parent, [] {}));
        answerCheck(*fixture, check, QStringLiteral("你小学老师名字是什么"), QStringLiteral("王老师"));
        QVERIFY(securityCheckPassed(fixture->context));

        QPointer<SecurityQuestionWindow> window = new SecurityQuestionWindow(fixture->context, &parent);
        window->show();
        edit(window, "编辑框1")->clear();
        QTest::mouseClick(button(window, "按钮1"), Qt::LeftButton);
        QCOMPARE(fixture->messages.last().text, QStringLiteral("新的密保答案格式错误"));

        combo(window, "组合框1")->setCurrentText(QStringLiteral("你的外婆名称叫什么"));
        edit(window, "编辑框1")->setText(QStringLiteral("李&外婆"));
        QTest::mouseClick(button(window, "按钮1"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return window.isNull(); }, kWaitMs));
        QCOMPARE(fixture->messages.last().text, QStringLiteral("修改成功了！"));
        QCOMPARE(fixture->context.login().securityQuestion, utf8ToGbk("你的外婆名称叫什么"));
        QCOMPARE(fixture->context.login().securityAnswer, utf8ToGbk("李&外婆"));

        // The password change proves itself with the new ones.
        auto* password = new ChangePasswordWindow(fixture->context, &parent);
        password->show();
        edit(password, "编辑框2")->setText(QStringLiteral("normal654321"));
        edit(password, "编辑框3")->setText(QStringLiteral("normal654321"));
        QTest::mouseClick(button(password, "按钮1"), Qt::LeftButton);
        QVERIFY(fixture->finish(button(password, "按钮1")));
        QCOMPARE(fixture->messages.last().text, QStringLiteral("修改成功了！"));
    }

    // The texts of a security check travel as the check sent them (UTF-8 escapes); those of a
    // question change as typed (GBK), in every change that follows.
    void securityTextsTravelInTheFormThatStoredThem()
    {
        test::ScriptedPlatform platform([](const test::PlatformCall& call) -> std::string {
            return call.name == "?t=Securityvalidation" ? "yes|验证成功" : "1|修改成功";
        });
        test::PageFixture fixture(platform.endpoints());
        test::useLogin(fixture.context,
                       {"user01", "secret", "", test::kTestToken, UserType::Other, "", "", false});
        QWidget parent;
        auto* check =
            static_cast<SecurityCheckWindow*>(openAfterSecurityCheck(fixture.context, &parent, [] {}));
        answerCheck(fixture, check, QStringLiteral("你喜欢的颜色是什么"), QStringLiteral("蓝色"));
        QVERIFY(securityCheckPassed(fixture.context));

        const auto changePassword = [&] {
            auto* window = new ChangePasswordWindow(fixture.context, &parent);
            window->show();
            edit(window, "编辑框2")->setText(QStringLiteral("secret02"));
            edit(window, "编辑框3")->setText(QStringLiteral("secret02"));
            QTest::mouseClick(button(window, "按钮1"), Qt::LeftButton);
            QVERIFY(fixture.finish(button(window, "按钮1")));
            QCOMPARE(fixture.messages.last().text, QStringLiteral("修改成功了！"));
            window->close();
        };
        const auto lastCall = [&](const char* name) {
            test::PlatformCall found;
            for (const test::PlatformCall& call : platform.calls()) {
                if (call.name == name) {
                    found = call;
                }
            }
            return found;
        };
        changePassword();
        const test::PlatformCall afterCheck = lastCall("?t=Modifypassword");
        QCOMPARE(
            afterCheck.pairs.at(1).second,
            std::string("%E4%BD%A0%E5%96%9C%E6%AC%A2%E7%9A%84%E9%A2%9C%E8%89%B2%E6%98%AF%E4%BB%80%E4%B9%88"));
        QCOMPARE(afterCheck.pairs.at(2).second, std::string("%E8%93%9D%E8%89%B2"));

        QPointer<SecurityQuestionWindow> question = new SecurityQuestionWindow(fixture.context, &parent);
        question->show();
        combo(question, "组合框1")->setCurrentText(QStringLiteral("你的外婆名称叫什么"));
        edit(question, "编辑框1")->setText(QStringLiteral("李&外婆"));
        QTest::mouseClick(button(question, "按钮1"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return question.isNull(); }, kWaitMs));
        const test::PlatformCall change = lastCall("?t=Modifysecurity");
        QCOMPARE(change.pairs.at(3).second,
                 std::string("%C4%E3%B5%C4%CD%E2%C6%C5%C3%FB%B3%C6%BD%D0%CA%B2%C3%B4"));
        QCOMPARE(change.pairs.at(4).second, std::string("%C0%EE%26%CD%E2%C6%C5"));

        changePassword();
        const test::PlatformCall afterChange = lastCall("?t=Modifypassword");
        QCOMPARE(afterChange.names(), (std::vector<std::string>{"zh", "mbwt", "mbda", "mm", "mm1"}));
        QCOMPARE(afterChange.pairs.at(1).second,
                 std::string("%C4%E3%B5%C4%CD%E2%C6%C5%C3%FB%B3%C6%BD%D0%CA%B2%C3%B4"));
        QCOMPARE(afterChange.pairs.at(2).second, std::string("%C0%EE%26%CD%E2%C6%C5"));
    }
};

QTEST_MAIN(AccountSecurityTest)
#include "AccountSecurity_qtest.moc"
