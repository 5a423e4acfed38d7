// Start-up and login against the sandbox, and against small scripted servers for the answers the
// sandbox does not give.
#include "app/LoginWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/MainWindow.h"
#include "gui/GbkText.h"
#include "support/RecordingServer.h"
#include "support/SandboxProcess.h"
#include "support/ScriptedPlatform.h"
#include "support/gui/ClientFixture.h"
#include "update/ui/UpdateWindow.h"

#include <atomic>
#include <future>

using namespace orvane;
using orvane::support::RecordedRequest;
using orvane::support::RecordingServer;
using orvane::support::Reply;
using orvane::support::SandboxProcess;
using orvane::test::ClientFixture;
using orvane::test::kWaitMs;

namespace {

std::string configAnswer(const std::string& version = "v1",
                         const std::string& entries = "默认线路</td>备用线路", int fieldCount = 16,
                         const std::string& updateUrl = "http://127.0.0.1:9/Orvane用户端v2.exe")
{
    std::string answer;
    for (int field = 0; field < fieldCount; ++field) {
        std::string value = "f" + std::to_string(field);
        if (field == 1) {
            value = version;
        } else if (field == 2) {
            value = updateUrl;
        } else if (field == 5) {
            value = "第一行<br>第二行";
        } else if (field == 14) {
            value = entries;
        }
        answer += (field == 0 ? "" : "</br>") + value;
    }
    return answer;
}

bool isConfig(const RecordedRequest& request)
{
    return request.target().ends_with("?t=config");
}

bool isLogin(const RecordedRequest& request)
{
    return request.target().ends_with("?t=login");
}

int countOf(const RecordingServer& server, bool (*kind)(const RecordedRequest&))
{
    int count = 0;
    for (const RecordedRequest& request : server.requests()) {
        count += kind(request) ? 1 : 0;
    }
    return count;
}

// A scripted platform: the configuration answer, then whatever the login shall say.
class ScriptedPlatform {
public:
    explicit ScriptedPlatform(const std::string& config = configAnswer(), const std::string& login = "no-1")
    {
        answer(config, login);
    }
    void setLogin(const std::string& login) { answer(config_, login); }
    const RecordingServer& server() const { return platform_.server(); }
    ApiEndpoints endpoints() const { return platform_.endpoints(); }

private:
    void answer(const std::string& config, const std::string& login)
    {
        config_ = config;
        platform_.setScript([config, login](const test::PlatformCall& call) {
            if (call.name == "?t=config") {
                return config;
            }
            return call.name == "?t=login" ? login : std::string();
        });
    }

    std::string config_;
    test::ScriptedPlatform platform_;
};

QLineEdit* edit(QWidget* window, const char* name)
{
    return window->findChild<QLineEdit*>(QString::fromUtf8(name));
}

QCheckBox* check(QWidget* window, const char* name)
{
    return window->findChild<QCheckBox*>(QString::fromUtf8(name));
}

QComboBox* combo(QWidget* window)
{
    return window->findChild<QComboBox*>(QStringLiteral("组合框1"));
}

Settings storedSettings(LocalStore& store)
{
    return store.loadSettings().value_or(Settings{});
}

} // namespace

class LoginWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SandboxProcess> sandbox_;

    PlatformConfig sandboxConfig() const
    {
        return test::configFor(sandbox_->endpoints(), sandbox_->platform());
    }

    // Opens the LoginWindow as the client does and waits for the end of its start-up.
    static QPointer<LoginWindow> start(ClientFixture& fixture)
    {
        QPointer<LoginWindow> window = new LoginWindow(fixture.context);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        // The callers check the stage it reached.
        (void)QTest::qWaitFor(
            [&] {
                return !window || window->stage() == LoginWindow::Stage::Ready ||
                       window->stage() == LoginWindow::Stage::Closed;
            },
            kWaitMs);
        return window;
    }

    static void typeLogin(LoginWindow* window, const QString& account, const QString& password)
    {
        edit(window, "编辑框1")->setText(account);
        edit(window, "编辑框2")->setText(password);
    }

    // Clicks "登陆" and waits until the window is ready again or gone.
    static void clickLogin(QPointer<LoginWindow> window)
    {
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("按钮1")), Qt::LeftButton);
        // The callers check what followed.
        (void)QTest::qWaitFor([&] { return !window || window->stage() != LoginWindow::Stage::LoggingIn; },
                              kWaitMs);
    }

private slots:
    void initTestCase()
    {
        sandbox_ = std::make_unique<SandboxProcess>();
        QVERIFY2(sandbox_->started(), sandbox_->error().c_str());
    }

    void firstStartWithoutSettingsFile()
    {
        ClientFixture fixture(sandboxConfig());
        QVERIFY(!std::filesystem::exists(fixture.path("Ke.data")));

        QPointer<LoginWindow> window = start(fixture);
        QCOMPARE(window->stage(), LoginWindow::Stage::Ready);
        QVERIFY(std::filesystem::exists(fixture.path("Ke.data")));
        QCOMPARE(window->windowTitle(), QStringLiteral("Orvane用户端"));
        QVERIFY(window->isEnabled());
        QVERIFY(edit(window, "编辑框1")->text().isEmpty());
        QVERIFY(edit(window, "编辑框2")->text().isEmpty());
        QVERIFY(!check(window, "选择框1")->isChecked());
        QVERIFY(!check(window, "选择框2")->isChecked());
        QComboBox* entries = combo(window);
        QCOMPARE(entries->count(), 3);
        QCOMPARE(entries->itemText(0), QStringLiteral("默认线路"));
        QCOMPARE(entries->itemText(2), QStringLiteral("电信专线"));
        QCOMPARE(entries->currentIndex(), 0);
        QVERIFY(fixture.messages.shown().empty());
        QCOMPARE(fromGbk(fixture.context.serverConfig().version), QStringLiteral("v1"));

        // Typing goes into the account box at once; Enter there moves on to the password.
        QCOMPARE(window->focusWidget(), edit(window, "编辑框1"));
        QTest::keyClicks(window->focusWidget(), QStringLiteral("demo01"));
        QTest::keyClick(window->focusWidget(), Qt::Key_Return);
        QCOMPARE(edit(window, "编辑框1")->text(), QStringLiteral("demo01"));
        QCOMPARE(window->focusWidget(), edit(window, "编辑框2"));
        QCOMPARE(window->stage(), LoginWindow::Stage::Ready);
    }

    void firstFrameIsPaintedBeforeTheConfigurationRequestStarts()
    {
        // What the window looks like when its first frame is painted: the request, which takes the
        // window's input while it runs, starts only after that frame.
        struct FirstPaint final : QObject {
            bool painted = false;
            bool enabled = false;
            QString title;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (!painted && event->type() == QEvent::Paint) {
                    painted = true;
                    enabled = static_cast<QWidget*>(watched)->isEnabled();
                    title = static_cast<QWidget*>(watched)->windowTitle();
                }
                return false;
            }
        } firstPaint;
        ClientFixture fixture(sandboxConfig());
        QPointer<LoginWindow> window = new LoginWindow(fixture.context);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->installEventFilter(&firstPaint);
        window->show();
        QVERIFY(QTest::qWaitFor([&] { return window->stage() == LoginWindow::Stage::Ready; }, kWaitMs));
        window->removeEventFilter(&firstPaint);
        QVERIFY(firstPaint.painted);
        QVERIFY(firstPaint.enabled);
        // The settings file, read at once, set the title before that frame.
        QCOMPARE(firstPaint.title, QStringLiteral("Orvane用户端"));
    }

    void controlsAreNamedAndLabelled()
    {
        ClientFixture fixture(sandboxConfig());
        LoginWindow window(fixture.context);
        const auto buddyOf = [&](const char* label) {
            return window.findChild<QLabel*>(QString::fromUtf8(label))->buddy();
        };
        QCOMPARE(buddyOf("标签1"), edit(&window, "编辑框1"));
        QCOMPARE(buddyOf("标签2"), edit(&window, "编辑框2"));
        QCOMPARE(edit(&window, "编辑框2")->echoMode(), QLineEdit::Password);
        QCOMPARE(check(&window, "选择框1")->text(), QStringLiteral("记住密码"));
        QCOMPARE(check(&window, "选择框2")->text(), QStringLiteral("自动登录"));
        QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("按钮1"))->text(), QStringLiteral("登陆"));
        QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("超级按钮1"))->text(),
                 QStringLiteral("注册用户"));
        QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("超级按钮2"))->text(),
                 QStringLiteral("找回密码"));
    }

    void configurationIsRetriedOnce_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("serverUp");
        QTest::newRow("first answer has 15 fields") << 1 << true;
        QTest::newRow("both answers have 15 fields") << 2 << true;
        QTest::newRow("nothing listens") << 2 << false;
    }

    void configurationIsRetriedOnce()
    {
        QFETCH(int, failures);
        QFETCH(bool, serverUp);
        std::atomic<int> answered = 0;
        RecordingServer server([&](const RecordedRequest&) {
            return Reply::ok(configAnswer("v1", "线路一", ++answered <= failures ? 15 : 16));
        });
        const int port = serverUp ? server.port() : support::closedPort();
        ClientFixture fixture(test::configFor(test::endpointsAt("http://127.0.0.1:" + std::to_string(port))));

        QPointer<LoginWindow> window = start(fixture);
        if (serverUp) {
            QCOMPARE(countOf(server, isConfig), 2);
        }
        if (failures == 1) {
            QCOMPARE(window->stage(), LoginWindow::Stage::Ready);
            QCOMPARE(combo(window)->currentText(), QStringLiteral("线路一"));
            QVERIFY(fixture.messages.shown().empty());
            QVERIFY(fixture.exitCodes.empty());
            return;
        }
        QCOMPARE(window->stage(), LoginWindow::Stage::Closed);
        QCOMPARE(fixture.messages.shown().size(), std::size_t{1});
        QCOMPARE(fixture.messages.last().text, QStringLiteral("服务器连接失败!请重新登录!"));
        QCOMPARE(fixture.messages.last().icon, MessageIcon::None);
        QCOMPARE(fixture.exitCodes, std::vector<int>{0});
    }

    void anotherVersionHandsOverToTheUpdateWindow()
    {
        ScriptedPlatform platform(configAnswer("v2"));
        ClientFixture fixture(test::configFor(platform.endpoints()));

        QPointer<LoginWindow> window = new LoginWindow(fixture.context);
        QSignalSpy spy(window.data(), &LoginWindow::handedOverToUpdate);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QVERIFY(spy.wait(kWaitMs));

        auto* update = qobject_cast<UpdateWindow*>(spy.at(0).at(0).value<QWidget*>());
        QVERIFY(update != nullptr);
        QVERIFY(update->isVisible());
        QVERIFY(QTest::qWaitFor([&] { return !window; }, kWaitMs)); // closed and deleted
        QCOMPARE(countOf(platform.server(), isLogin), 0);
        QCOMPARE(fromGbk(fixture.context.serverConfig().version), QStringLiteral("v2"));
    }

    // The built-in key is the sandbox's demo key, whose secret half is published: an update from
    // anywhere but this machine is refused with a message, and nothing is downloaded.
    void demoKeyRefusesAnUpdateFromElsewhere()
    {
        ScriptedPlatform platform(
            configAnswer("v2", "默认线路", 16, "http://updates.example.com/Orvane用户端v2.exe"));
        ClientFixture fixture(test::configFor(platform.endpoints()));

        fixture.messages.keepBoxesOpen(true);
        QPointer<LoginWindow> window = new LoginWindow(fixture.context);
        QSignalSpy spy(window.data(), &LoginWindow::handedOverToUpdate);
        window->show();
        QVERIFY(QTest::qWaitFor([&] { return !fixture.messages.openBoxes().empty(); }, kWaitMs));
        QVERIFY(fixture.messages.last().text.contains(QStringLiteral("无法自动更新")));
        QCOMPARE(spy.count(), 0);
        // The client ends once the user has closed the box, not while it is up.
        QTest::qWait(50);
        QVERIFY(fixture.exitCodes.empty());
        QVERIFY(fixture.messages.answerOpenBox());
        QCOMPARE(fixture.exitCodes, std::vector<int>{0});
        delete window;

        // The platform's own key trusts any address.
        ScriptedPlatform own(
            configAnswer("v2", "默认线路", 16, "http://updates.example.com/Orvane用户端v2.exe"));
        PlatformConfig config = test::configFor(own.endpoints());
        config.updatePublicKey = std::string(64, 'a');
        ClientFixture ownFixture(config);
        QPointer<LoginWindow> trusting = new LoginWindow(ownFixture.context);
        QSignalSpy handedOver(trusting.data(), &LoginWindow::handedOverToUpdate);
        trusting->setAttribute(Qt::WA_DeleteOnClose);
        trusting->show();
        QVERIFY(handedOver.wait(kWaitMs));
        QVERIFY(ownFixture.messages.shown().empty());
    }

    // An offer the client cannot take is explained, and the start-up goes on to the login as if
    // none had been made: a version text that names no file, a client the system installed.
    void updateThatCannotBeTakenLeadsToTheLogin_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("installedBySystem");
        QTest::addColumn<QString>("message");
        QTest::newRow("parent folder") << "../v2" << false << "服务器返回的版本号无效：../v2";
        QTest::newRow("command") << "v2;reboot" << false << "服务器返回的版本号无效：v2;reboot";
        QTest::newRow("installed") << "v2" << true
                                   << "发现新版本 v2。此客户端由系统安装，不能自行更新，"
                                      "请通过系统的软件包管理器安装新版本。";
    }
    void updateThatCannotBeTakenLeadsToTheLogin()
    {
        QFETCH(QString, version);
        QFETCH(bool, installedBySystem);
        QFETCH(QString, message);
        ScriptedPlatform platform(configAnswer(version.toStdString()));
        ClientFixture fixture(test::configFor(platform.endpoints()));
        if (installedBySystem) {
            // A folder this process cannot write into (one that does not exist, since tests may
            // run as root).
            test::changeProcess(fixture.context, [&](ProcessControl& process) {
                process.executable = fixture.path("absent") / "orvane";
            });
        }
        fixture.messages.keepBoxesOpen(true);
        QPointer<LoginWindow> window = new LoginWindow(fixture.context);
        QSignalSpy handedOver(window.data(), &LoginWindow::handedOverToUpdate);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QVERIFY(QTest::qWaitFor([&] { return !fixture.messages.openBoxes().empty(); }, kWaitMs));
        QCOMPARE(fixture.messages.last().text, message);
        QVERIFY(window->stage() != LoginWindow::Stage::Ready);
        QVERIFY(fixture.messages.answerOpenBox());
        QCOMPARE(window->stage(), LoginWindow::Stage::Ready);
        QCOMPARE(window->findChild<QComboBox*>(QStringLiteral("组合框1"))->currentText(),
                 QStringLiteral("默认线路"));
        QCOMPARE(handedOver.count(), 0);
        QVERIFY(fixture.exitCodes.empty());
        QVERIFY(fixture.startedScripts.empty());
        delete window;
    }

    void selectionEntriesSkipShortPieces_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("letter, empty, Chinese") << QStringLiteral("A</td></td>中文") << QStringList{"中文"};
        QTest::newRow("two letters kept") << QStringLiteral("ab</td>x</td>线路") << QStringList{"ab", "线路"};
        QTest::newRow("no entries") << QString() << QStringList{};
    }

    void selectionEntriesSkipShortPieces()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, entries);
        ScriptedPlatform platform(configAnswer("v1", field.toStdString()));
        ClientFixture fixture(test::configFor(platform.endpoints()));
        QPointer<LoginWindow> window = start(fixture);
        QCOMPARE(window->stage(), LoginWindow::Stage::Ready);
        QStringList shown;
        for (int index = 0; index < combo(window)->count(); ++index) {
            shown << combo(window)->itemText(index);
        }
        QCOMPARE(shown, entries);
        QCOMPARE(combo(window)->currentIndex(), entries.isEmpty() ? -1 : 0);
    }

    void shortAccountOrPasswordSendsNothing_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("account of 5") << "abcde"
                                      << "123456" << QStringLiteral("用户账号最少不能低于6位");
        QTest::newRow("password of 5") << "abcdef"
                                       << "12345" << QStringLiteral("用户密码最少不能低于6位");
        QTest::newRow("two Chinese characters are 4 bytes")
            << QStringLiteral("账号") << "123456" << QStringLiteral("用户账号最少不能低于6位");
        QTest::newRow("both short: the account is named")
            << "abc"
            << "123" << QStringLiteral("用户账号最少不能低于6位");
        QTest::newRow("three Chinese characters are 6 bytes")
            << QStringLiteral("三个字") << "123456" << QString();
    }

    void shortAccountOrPasswordSendsNothing()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, message);
        ScriptedPlatform platform;
        ClientFixture fixture(test::configFor(platform.endpoints()));
        QPointer<LoginWindow> window = start(fixture);
        typeLogin(window, account, password);
        clickLogin(window);
        if (message.isEmpty()) {
            QCOMPARE(countOf(platform.server(), isLogin), 1);
            return;
        }
        QCOMPARE(countOf(platform.server(), isLogin), 0);
        QCOMPARE(fixture.messages.last().text, message);
        QCOMPARE(fixture.messages.last().icon, MessageIcon::None);
    }

    void refusedLoginKeepsTheWindow_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("no-1") << "no-1" << QStringLiteral("用户账号密码不正确，或者账号不存在！");
        QTest::newRow("no-2") << "no-2" << QStringLiteral("你的账号已经被冻结！暂时不可以登录！");
        QTest::newRow("no-3") << "no-3" << QStringLiteral("你的账号正在审核中！暂时不可以登录！");
        QTest::newRow("no-2 and yes") << "yes</br>a</br>t</br>开发用户</br></br>no-2"
                                      << QStringLiteral("你的账号已经被冻结！暂时不可以登录！");
        QTest::newRow("no-1 carrying a token and a base")
            << "no-1</br>api01</br>tok01</br>开发用户</br>x</br>http://127.0.0.1:1/api/"
            << QStringLiteral("用户账号密码不正确，或者账号不存在！");
        QTest::newRow("no-3 before no-1 in the text")
            << "no-3 no-1" << QStringLiteral("用户账号密码不正确，或者账号不存在！");
        QTest::newRow("Yes is not yes") << "Yes</br>a</br>t" << QStringLiteral("登录失败，请重新登录");
        QTest::newRow("empty answer") << "" << QStringLiteral("登录失败，请重新登录");
    }

    void refusedLoginKeepsTheWindow()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        ScriptedPlatform platform(configAnswer(), answer.toStdString());
        ClientFixture fixture(test::configFor(platform.endpoints()));
        SettingsUpdate earlier;
        earlier.login = RememberedLogin{"remembered", "secret99", true};
        earlier.autoLogin = false;
        fixture.storeSettings(earlier);

        QPointer<LoginWindow> window = start(fixture);
        typeLogin(window, "abcdef", "123456");
        check(window, "选择框2")->click();
        clickLogin(window);

        QCOMPARE(fixture.messages.shown().size(), std::size_t{1});
        QCOMPARE(fixture.messages.last().text, message);
        QCOMPARE(fixture.messages.last().icon, MessageIcon::None);
        QVERIFY(window && window->isVisible() && window->isEnabled());
        QCOMPARE(window->stage(), LoginWindow::Stage::Ready);
        QVERIFY(test::topLevel<MainWindow>() == nullptr);
        QCOMPARE(edit(window, "编辑框1")->text(), QStringLiteral("abcdef"));
        const Settings stored = storedSettings(fixture.store);
        QCOMPARE(stored.account, std::string("remembered"));
        QCOMPARE(fixture.storedColumn("automatic"), std::string("0"));
        QCOMPARE(fixture.context.endpoints().accountBase, platform.endpoints().accountBase);
        QVERIFY(fixture.context.login().token.empty());
        QVERIFY(fixture.context.login().apiAccount.empty());
        QVERIFY(fixture.context.login().account.empty());
        // What was sent: the boxes and the selection text, no key.
        const std::string body = platform.server().lastRequest().body;
        QVERIFY(body.starts_with("zh=abcdef&mm=123456&mc="));
        QVERIFY(body.find("key=") == std::string::npos);
    }

    void windowTakesNoInputWhileTheLoginRuns()
    {
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        RecordingServer server([&](const RecordedRequest& request) {
            if (isConfig(request)) {
                return Reply::ok(configAnswer());
            }
            released.wait_for(std::chrono::seconds(10));
            return Reply::ok("no-1");
        });
        ClientFixture fixture(
            test::configFor(test::endpointsAt("http://127.0.0.1:" + std::to_string(server.port()))));
        QPointer<LoginWindow> window = start(fixture);
        typeLogin(window, "abcdef", "123456");
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("按钮1")), Qt::LeftButton);

        QCOMPARE(window->stage(), LoginWindow::Stage::LoggingIn);
        QVERIFY(!window->isEnabled());
        QVERIFY(QApplication::overrideCursor() != nullptr);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // The event loop keeps running (the window paints) while the request is out.
        QTest::qWait(50);
        QCOMPARE(window->stage(), LoginWindow::Stage::LoggingIn);
        // A second start (Enter, the auto-login timer) while it runs sends nothing more.
        window->login();

        release.set_value();
        QVERIFY(QTest::qWaitFor([&] { return window->stage() == LoginWindow::Stage::Ready; }, kWaitMs));
        QVERIFY(window->isEnabled());
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QCOMPARE(countOf(server, isLogin), 1);
    }

    void acceptedLoginOpensTheMainWindow_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("button") << false;
        QTest::newRow("Enter in the password box") << true;
    }

    void acceptedLoginOpensTheMainWindow()
    {
        QFETCH(bool, byEnter);
        ClientFixture fixture(sandboxConfig());
        QPointer<LoginWindow> window = start(fixture);
        typeLogin(window, "demo01", "demo123456");
        if (byEnter) {
            QTest::keyClick(edit(window, "编辑框2"), Qt::Key_Return);
        } else {
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("按钮1")), Qt::LeftButton);
        }
        QVERIFY(QTest::qWaitFor([&] { return test::topLevel<MainWindow>() != nullptr; }, kWaitMs));
        QVERIFY(QTest::qWaitFor([&] { return !window; }, kWaitMs));
        const LoginState& login = fixture.context.login();
        QCOMPARE(login.account, std::string("demo01"));
        QCOMPARE(login.password, std::string("demo123456"));
        QVERIFY(!login.token.empty());
        QVERIFY(!login.apiAccount.empty());
        QCOMPARE(login.userType, UserType::Developer);
        QVERIFY(fixture.messages.shown().empty());
        // The remember and auto-login boxes were off.
        const Settings stored = storedSettings(fixture.store);
        QCOMPARE(stored.account, std::string());
        QCOMPARE(fixture.storedColumn("Preservation"), std::string("0"));
        QCOMPARE(fixture.storedColumn("automatic"), std::string("0"));
    }

    void loginAnswerMayMoveTheAccountBase_data()
    {
        QTest::addColumn<bool>("longBase");
        QTest::newRow("a base of more than 6 bytes is taken") << true;
        QTest::newRow("a base of 6 bytes is not") << false;
    }

    void loginAnswerMayMoveTheAccountBase()
    {
        QFETCH(bool, longBase);
        RecordingServer moved([](const RecordedRequest&) { return Reply::ok("1|88.50|VIP3|x|y|0|0|1"); });
        const std::string movedBase = moved.url("/api/");
        ScriptedPlatform platform;
        platform.setLogin("yes</br>api01</br>tok01</br>开发用户</br>x</br>" +
                          (longBase ? movedBase : "abcdef"));
        ClientFixture fixture(test::configFor(platform.endpoints()));
        QPointer<LoginWindow> window = start(fixture);
        typeLogin(window, "abcdef", "123456");
        clickLogin(window);

        auto* mainWindow = test::topLevel<MainWindow>();
        QVERIFY(mainWindow != nullptr);
        const ApiEndpoints& endpoints = fixture.context.endpoints();
        QCOMPARE(endpoints.accountBase, longBase ? movedBase : platform.endpoints().accountBase);
        QCOMPARE(endpoints.codeBase, platform.endpoints().codeBase);
        if (!longBase) {
            return;
        }
        // The first tick of the uptime clock starts the summary, which goes to the new base.
        fixture.clock.advance(std::chrono::milliseconds(1000));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return mainWindow->statusText(PageHost::StatusPart::Balance) == QStringLiteral("余额：88.50");
            },
            kWaitMs));
        QCOMPARE(moved.lastRequest().target(), std::string("/api/?action=getSummary&token=tok01"));
    }

    void dealerAccountIsRefused()
    {
        ClientFixture fixture(sandboxConfig());
        SettingsUpdate earlier;
        earlier.login = RememberedLogin{"demo01", "demo123456", true};
        fixture.storeSettings(earlier);
        QPointer<LoginWindow> window = start(fixture);
        typeLogin(window, "dealer01", "dealer123456");
        clickLogin(window);

        QCOMPARE(fixture.messages.last().text, QStringLiteral("你的账号类型是卡商用户，请下载卡商端使用！"));
        QCOMPARE(fixture.messages.last().icon, MessageIcon::None);
        QVERIFY(window && window->isVisible());
        QVERIFY(test::topLevel<MainWindow>() == nullptr);
        QCOMPARE(fixture.context.login().userType, UserType::Dealer);
        QVERIFY(fixture.context.login().account.empty());
        const Settings stored = storedSettings(fixture.store);
        QCOMPARE(stored.account, std::string("demo01"));
        QCOMPARE(stored.password, std::string("demo123456"));
    }

    void refusedLoginAfterAnAcceptedOneChangesNothing()
    {
        // The fixtures log in through the same session the window opens.
        std::atomic<int> logins = 0;
        RecordingServer server;
        server.setHandler([&](const RecordedRequest&) {
            return Reply::ok(logins++ == 0
                                 ? "yes</br>api01</br>tok01</br>u</br>x</br>" + server.url("/v2/api/")
                                 : "no-2</br>api02</br>tok02</br>u2</br>x</br>http://127.0.0.1:1/api/");
        });
        const ApiEndpoints configured = test::endpointsAt(server.url(""));
        ClientFixture fixture(test::configFor(configured));
        fixture.context.useEndpoints(configured);
        QVERIFY(test::logIn(fixture.context, "user01", "secret"));
        const LoginState accepted = fixture.context.login();
        QCOMPARE(accepted.token, std::string("tok01"));
        QCOMPARE(fixture.context.endpoints().accountBase, server.url("/v2/api/"));

        QVERIFY(!test::logIn(fixture.context, "other01", "secret2"));
        QCOMPARE(logins.load(), 2);
        const LoginState& now = fixture.context.login();
        QCOMPARE(now.account, accepted.account);
        QCOMPARE(now.password, accepted.password);
        QCOMPARE(now.apiAccount, accepted.apiAccount);
        QCOMPARE(now.token, accepted.token);
        QCOMPARE(now.userType, accepted.userType);
        QCOMPARE(fixture.context.endpoints().accountBase, server.url("/v2/api/"));
        QCOMPARE(fixture.context.endpoints().codeBase, configured.codeBase);
    }

    void rememberedLoginIsRestoredOrForgotten()
    {
        ClientFixture fixture(sandboxConfig());
        {
            QPointer<LoginWindow> window = start(fixture);
            typeLogin(window, "demo01", "demo123456");
            check(window, "选择框1")->click();
            clickLogin(window);
            QVERIFY(test::topLevel<MainWindow>() != nullptr);
        }
        Settings stored = storedSettings(fixture.store);
        QCOMPARE(stored.account, std::string("demo01"));
        QCOMPARE(stored.password, std::string("demo123456"));
        QCOMPARE(fixture.storedColumn("Preservation"), std::string("1"));
        // The file keeps the password protected, never as typed.
        const std::vector<Row> raw = fixture.store.query("select mm from user_info where id = 1");
        QVERIFY(!raw.empty() && !raw[0][0].empty());
        QVERIFY(raw[0][0].find("demo123456") == std::string::npos);

        // The next start shows the login and checks the box; logging in without it forgets it.
        AppContext next(fixture.store, fixture.messages, fixture.clipboard, fixture.sound, fixture.clock,
                        fixture.context.config());
        next.replaceProcessForTest(fixture.context.process());
        {
            ClientFixture::deleteWindows();
            QPointer<LoginWindow> window = new LoginWindow(next);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
            QVERIFY(QTest::qWaitFor([&] { return window->stage() == LoginWindow::Stage::Ready; }, kWaitMs));
            QCOMPARE(edit(window, "编辑框1")->text(), QStringLiteral("demo01"));
            QCOMPARE(edit(window, "编辑框2")->text(), QStringLiteral("demo123456"));
            QVERIFY(check(window, "选择框1")->isChecked());
            QVERIFY(!check(window, "选择框2")->isChecked());
            // With the account filled in, Enter logs in from the password box.
            QCOMPARE(window->focusWidget(), edit(window, "编辑框2"));
            check(window, "选择框1")->click();
            clickLogin(window);
            QVERIFY(test::topLevel<MainWindow>() != nullptr);
        }
        ClientFixture::deleteWindows(); // they use the context next
        stored = storedSettings(fixture.store);
        QCOMPARE(stored.account, std::string());
        QCOMPARE(stored.password, std::string());
        QCOMPARE(fixture.storedColumn("Preservation"), std::string("0"));
    }

    void automaticLoginAfterTwoSeconds()
    {
        ClientFixture fixture(sandboxConfig());
        SettingsUpdate earlier;
        earlier.login = RememberedLogin{"demo01", "demo123456", true};
        earlier.autoLogin = true;
        fixture.storeSettings(earlier);
        QPointer<LoginWindow> window = start(fixture);
        QVERIFY(check(window, "选择框2")->isChecked());

        // Edited within the 2 seconds: the automatic login sends what the boxes hold then.
        edit(window, "编辑框2")->setText(QStringLiteral("wrong-password"));
        fixture.clock.advance(std::chrono::milliseconds(1999));
        QCOMPARE(window->stage(), LoginWindow::Stage::Ready);
        fixture.clock.advance(std::chrono::milliseconds(1));
        QCOMPARE(window->stage(), LoginWindow::Stage::LoggingIn);
        QVERIFY(QTest::qWaitFor([&] { return window->stage() == LoginWindow::Stage::Ready; }, kWaitMs));
        QCOMPARE(fixture.messages.last().text, QStringLiteral("用户账号密码不正确，或者账号不存在！"));

        // It fires once per start.
        fixture.clock.advance(std::chrono::milliseconds(10000));
        QCOMPARE(fixture.messages.shown().size(), std::size_t{1});
        QCOMPARE(window->stage(), LoginWindow::Stage::Ready);
    }

    void automaticLoginOpensTheMainWindowAndStaysOn()
    {
        ClientFixture fixture(sandboxConfig());
        SettingsUpdate earlier;
        earlier.login = RememberedLogin{"demo01", "demo123456", true};
        earlier.autoLogin = true;
        fixture.storeSettings(earlier);
        QPointer<LoginWindow> window = start(fixture);
        fixture.clock.advance(std::chrono::milliseconds(2000));
        QVERIFY(QTest::qWaitFor([&] { return test::topLevel<MainWindow>() != nullptr; }, kWaitMs));
        QCOMPARE(fixture.storedColumn("automatic"), std::string("1"));
        QCOMPARE(storedSettings(fixture.store).account, std::string("demo01"));
    }

    void passwordRecoveryIsANotice()
    {
        ScriptedPlatform platform;
        ClientFixture fixture(test::configFor(platform.endpoints()));
        QPointer<LoginWindow> window = start(fixture);
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("超级按钮2")), Qt::LeftButton);
        QCOMPARE(fixture.messages.last().text,
                 QStringLiteral("未保障账户资金安全暂不支持手动找回密码，请联系客服"));
        QCOMPARE(fixture.messages.last().icon, MessageIcon::Information);
    }

    void startUpGoesOnWhenThePreferencesRowIsMissing()
    {
        ClientFixture fixture(sandboxConfig());
        QVERIFY(fixture.store.prepare());
        QVERIFY(fixture.store.execute("delete from user_info"));
        QPointer<LoginWindow> window = start(fixture);
        QCOMPARE(window->stage(), LoginWindow::Stage::Ready);
        QCOMPARE(window->windowTitle(), QStringLiteral("Orvane用户端"));
        QCOMPARE(combo(window)->count(), 3);
        QCOMPARE(fixture.storedColumn("interval"), std::string("8"));
        typeLogin(window, "demo01", "demo123456");
        clickLogin(window);
        QVERIFY(test::topLevel<MainWindow>() != nullptr);
        QVERIFY(fixture.messages.shown().empty());
    }

    void closingTheWindowEndsAStalledRequestAtOnce()
    {
        // The server takes the configuration request and never answers.
        RecordingServer server([](const RecordedRequest&) { return Reply{"", support::Ending::Stall}; });
        ClientFixture fixture(
            test::configFor(test::endpointsAt("http://127.0.0.1:" + std::to_string(server.port()))));
        QPointer<LoginWindow> window = new LoginWindow(fixture.context);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QTRY_COMPARE_WITH_TIMEOUT(countOf(server, isConfig), 1, kWaitMs);
        QCOMPARE(window->stage(), LoginWindow::Stage::Starting);

        QElapsedTimer closing;
        closing.start();
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(!window, kWaitMs);
        // Far below the transfer's own time-out of 15 s: the request was cancelled, not waited for.
        QVERIFY2(closing.elapsed() < 5000, qPrintable(QString::number(closing.elapsed())));
        QCOMPARE(countOf(server, isConfig), 1);
    }

    void passwordThatCannotBeRememberedIsExplained()
    {
        ClientFixture fixture(sandboxConfig());
        // The per-user key file cannot be made: its name is taken by a folder.
        std::filesystem::create_directory(fixture.path("secret.key"));
        QPointer<LoginWindow> window = start(fixture);
        typeLogin(window, "demo01", "demo123456");
        check(window, "选择框1")->click();
        clickLogin(window);
        QVERIFY(test::topLevel<MainWindow>() != nullptr);
        QCOMPARE(fixture.messages.shown().size(), std::size_t{1});
        const QString text = fixture.messages.last().text;
        QVERIFY2(text.startsWith(QStringLiteral("密码未能记住：")), qPrintable(text));
        QVERIFY2(text.contains(QString::fromStdString(fixture.path("secret.key").string())),
                 qPrintable(text));
        QCOMPARE(fixture.storedColumn("mm"), std::string());
        QCOMPARE(fixture.storedColumn("Preservation"), std::string("0"));
        QCOMPARE(storedSettings(fixture.store).account, std::string("demo01"));
    }
};

QTEST_MAIN(LoginWindowTest)
#include "LoginWindow_qtest.moc"
