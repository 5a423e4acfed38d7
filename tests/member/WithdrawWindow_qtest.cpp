// The withdrawal window: an OpenID bound through the sandbox's control endpoint while the window
// polls, then a withdrawal that shows in the withdrawal list and lowers the balance; the checks
// and the No answer that send nothing; refusals shown as they stand; the poll that ends with the
// window or after five minutes.
#include "member/ui/WithdrawWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "member/OpenIdBinding.h"
#include "sandbox/SandboxControl.h"
#include "support/SandboxProcess.h"
#include "support/ScriptedPlatform.h"
#include "support/gui/ClientFixture.h"
#include "text/Text.h"

#include <algorithm>
#include <atomic>
#include <memory>

using namespace orvane;
using orvane::support::SandboxProcess;
using orvane::test::child;
using orvane::test::kWaitMs;

namespace {

// Drives a withdrawal window by its buttons while the fixture's clock stands in for real time. The
// binding poll sleeps on that clock, and a test moves it on by kPoll to get the next query, so
// kPoll has to match the window's own interval. The window's width shows the state: 550 while a
// binding runs and 351 otherwise. Since the window deletes itself on closing, the tests hold it by
// a QPointer and take null as proof that it is gone.
constexpr std::chrono::milliseconds kPoll{2000};

// The outside services at the origin of the server under test, on the paths of the built-in bases.
PlatformConfig servingOutsideServicesAt(PlatformConfig config, const std::string& origin)
{
    config.qrImageBase = origin + "/qr";
    config.openIdBrokerBase = origin + "/wechat";
    config.openIdReturnBase = origin;
    return config;
}

// A withdrawal window as the main window opens it: a window of its own, deleted on close.
QPointer<WithdrawWindow> openWindow(test::ClientFixture& fixture, std::optional<Money> balance)
{
    // The window has no parent and no owner besides its delete-on-close attribute. The QPointer
    // returned does not keep it alive.
    auto* window = new WithdrawWindow(fixture.context, balance);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

// The click runs the checks and the fee question before it returns, so callers can read the
// message straight away. The request itself goes on afterwards.
void withdraw(WithdrawWindow* window, const QString& amount)
{
    child<QLineEdit>(window, "编辑框1")->setText(amount);
    QTest::mouseClick(child<QPushButton>(window, "按钮1"), Qt::LeftButton);
}

int queries(const test::ScriptedPlatform& platform)
{
    int count = 0;
    for (const std::string& name : platform.callNames()) {
        // The type is part of the query string in the call's name, so it is searched for there.
        count += name.find("type=query") != std::string::npos ? 1 : 0;
    }
    return count;
}

// One tick of the binding poll once its worker waits for it.
bool tick(test::ClientFixture& fixture)
{
    // The wait has to come first: time moved on before the worker sleeps would not count towards
    // its interval, and the poll would hang. False means that no worker went to sleep in time.
    if (!fixture.clock.waitForSleepers(1)) {
        return false;
    }
    fixture.clock.advance(kPoll);
    return true;
}

} // namespace

class WithdrawWindowTest : public QObject {
    Q_OBJECT

private slots:
    void bindThenWithdraw()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.started(), sandbox.error().c_str());
        test::PageFixture fixture(sandbox.endpoints(),
                                  servingOutsideServicesAt(sandbox.platform(), sandbox.origin()));
        QVERIFY(fixture.logIn("demo01", "demo123456"));
        QPointer<WithdrawWindow> window = openWindow(fixture, Money::fromYuan(100));
        QCOMPARE(window->windowTitle(), QStringLiteral("提现"));
        QCOMPARE(window->size(), QSize(351, 232));

        QTest::mouseClick(child<QPushButton>(window, "按钮2"), Qt::LeftButton);
        QCOMPARE(window->width(), 550);
        QTRY_VERIFY_WITH_TIMEOUT(!child<QLabel>(window, "图片框1")->pixmap().isNull(), kWaitMs);
        QVERIFY(tick(fixture));
        QVERIFY(tick(fixture));
        QCOMPARE(window->width(), 550);
        QVERIFY(fixture.messages.shown().empty());

        // Scanned while the window polls.
        const auto bound = sandboxtest::control(sandbox, "bind-openid", {{"account", "demo01"}});
        QCOMPARE(bound.status, 200);
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (fixture.clock.sleepers() > 0) {
                    fixture.clock.advance(kPoll);
                }
                return window->width() == 351;
            },
            kWaitMs));
        QCOMPARE(fixture.messages.last().text,
                 QStringLiteral("绑定成功，可以提现啦，下次如果需要更换微信，点击绑定OPENID即可！"));
        QCOMPARE(fixture.messages.last().icon, MessageIcon::Information);
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBinding(), kWaitMs);

        withdraw(window, QStringLiteral("100"));
        QCOMPARE(fixture.messages.shown().at(1).text, QStringLiteral("您提现了：100 手续费：2"));
        QCOMPARE(fixture.messages.shown().at(1).buttons, MessageButtons::YesNo);
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), kWaitMs);
        QCOMPARE(fixture.messages.last().text,
                 QStringLiteral("操作成功！申请提现金额为：100元 \n\n后台会在1-5分钟内进行提现处理！"));
        QCOMPARE(sandbox.balance("demo01"), std::string("0.00"));
        const PlatformClient client = fixture.context.client();
        const std::string records =
            client.form(RequestKind::ReadOnly, "?t=getcarry",
                        {{"zh", "demo01"}, {"mm", "demo123456"}, {"page", "1"}, {"key", client.key()}});
        QVERIFY2(records.starts_with("demo01</td>"), records.c_str());
        QVERIFY(contains(records, "</td>100"));
    }

    void checksAndNoSendNothing()
    {
        test::ScriptedPlatform platform([](const test::PlatformCall&) { return "1|yes"; });
        test::PageFixture fixture(platform.endpoints());
        test::changeLogin(fixture.context, [&](LoginState& login) { login.account = "user01"; });
        QPointer<WithdrawWindow> window = openWindow(fixture, Money::fromYuan(100));
        auto* button = child<QPushButton>(window, "按钮1");
        QCOMPARE(window->focusWidget(), child<QLineEdit>(window, "编辑框1"));

        fixture.messages.setNextAnswer(MessageAnswer::No);
        withdraw(window, QStringLiteral("50.1"));
        QCOMPARE(fixture.messages.last().text, QStringLiteral("您提现了：50.1 手续费：1.002"));
        withdraw(window, QStringLiteral("abc"));
        QCOMPARE(fixture.messages.last().text, QStringLiteral("请输入正确的提现金额（大于0，最多两位小数）"));
        withdraw(window, QStringLiteral("100.5"));
        QCOMPARE(fixture.messages.last().text, QStringLiteral("提现金额不能大于账户余额"));
        // Enter in the amount box checks as the button does.
        auto* amount = child<QLineEdit>(window, "编辑框1");
        amount->setText(QStringLiteral("0"));
        fixture.messages.clear();
        QTest::keyClick(amount, Qt::Key_Return);
        QCOMPARE(fixture.messages.last().text, QStringLiteral("请输入正确的提现金额（大于0，最多两位小数）"));
        QTest::qWait(100);
        QVERIFY(platform.calls().empty());
        QVERIFY(button->isEnabled());
        QVERIFY(!window.isNull());
    }

    void refusalsAreShownCutToTheirMessage()
    {
        test::ScriptedPlatform platform([](const test::PlatformCall&) { return "0|请先绑定微信OPENID"; });
        test::PageFixture fixture(platform.endpoints());
        test::changeLogin(fixture.context, [&](LoginState& login) {
            login.account = "user01";
            login.password = "secret";
        });
        QPointer<WithdrawWindow> window = openWindow(fixture, std::nullopt);
        withdraw(window, QStringLiteral("12.5"));
        QVERIFY(fixture.finish(child<QPushButton>(window, "按钮1")));
        QCOMPARE(fixture.messages.last().text, QStringLiteral("请先绑定微信OPENID"));
        QVERIFY(!window.isNull());
        const test::PlatformCall call = platform.calls().back();
        QCOMPARE(call.name, std::string("?t=carry"));
        QCOMPARE(call.names(), (std::vector<std::string>{"zh", "mm", "txje", "sxf"}));
        QCOMPARE(call.value("sxf"), std::optional<std::string>("0.25"));

        // Nobody answers: a text, never an empty box.
        fixture.context.useEndpoints(test::endpointsAt("http://127.0.0.1:1"));
        withdraw(window, QStringLiteral("12.5"));
        QVERIFY(fixture.finish(child<QPushButton>(window, "按钮1")));
        QCOMPARE(fixture.messages.last().text, QStringLiteral("网络连接失败，请检查网络后重试"));
    }

    void pollCountsOnlyAnExactOneAndEndsWithTheWindow()
    {
        std::atomic<int> answered = 0;
        test::ScriptedPlatform platform([&](const test::PlatformCall& call) -> std::string {
            if (call.name.find("type=query") == std::string::npos) {
                return "1";
            }
            return ++answered == 3 ? "\r\n1\r\n" : "0";
        });
        test::PageFixture fixture(platform.endpoints(), servingOutsideServicesAt(builtInPlatformConfig(),
                                                                                 platform.server().url("")));
        test::changeLogin(fixture.context, [&](LoginState& login) { login.account = "user01"; });
        QPointer<WithdrawWindow> window = openWindow(fixture, std::nullopt);
        auto* bind = child<QPushButton>(window, "按钮2");

        // A QR image that cannot be fetched leaves the picture box empty; the poll still runs.
        QTest::mouseClick(bind, Qt::LeftButton);
        QVERIFY(fixture.clock.waitForSleepers(1));
        QVERIFY(child<QLabel>(window, "图片框1")->pixmap().isNull());
        QCOMPARE(queries(platform), 0);
        const PlatformConfig& config = fixture.context.config();
        const std::string qrText =
            "?text=" + openIdBindingAddress(config.openIdBrokerBase, config.openIdReturnBase, "user01");
        const auto names = platform.callNames();
        QVERIFY(std::find(names.begin(), names.end(), "?t=openid&type=set&zh=user01") != names.end());
        QVERIFY(std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            return urlDecode(name, UrlBytes::Utf8) == qrText;
        }));
        for (int poll = 1; poll <= 3; ++poll) {
            QVERIFY(tick(fixture));
            QTRY_COMPARE_WITH_TIMEOUT(queries(platform), poll, kWaitMs);
        }
        QTRY_COMPARE_WITH_TIMEOUT(window->width(), 351, kWaitMs);
        QCOMPARE(fixture.messages.shown().size(), std::size_t{1});
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBinding(), kWaitMs);

        // A second binding, ended by closing the window.
        QTest::mouseClick(bind, Qt::LeftButton);
        QCOMPARE(window->width(), 550);
        QVERIFY(tick(fixture));
        QTRY_COMPARE_WITH_TIMEOUT(queries(platform), 4, kWaitMs);
        QVERIFY(fixture.clock.waitForSleepers(1));
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), kWaitMs);
        // Nobody waits for the worker: it leaves its sleep on the stop by itself.
        QTRY_COMPARE_WITH_TIMEOUT(fixture.clock.sleepers(), 0, kWaitMs);
        fixture.clock.advance(kPoll * 5);
        QTest::qWait(100);
        QCOMPARE(queries(platform), 4);
    }

    void pollGivesUpAfterFiveMinutes()
    {
        test::ScriptedPlatform platform([](const test::PlatformCall&) { return "0"; });
        test::PageFixture fixture(platform.endpoints(), servingOutsideServicesAt(builtInPlatformConfig(),
                                                                                 platform.server().url("")));
        test::changeLogin(fixture.context, [&](LoginState& login) { login.account = "user01"; });
        QPointer<WithdrawWindow> window = openWindow(fixture, std::nullopt);
        QTest::mouseClick(child<QPushButton>(window, "按钮2"), Qt::LeftButton);
        for (int poll = 1; poll <= 150; ++poll) {
            QVERIFY(tick(fixture));
            QTRY_COMPARE_WITH_TIMEOUT(queries(platform), poll, kWaitMs);
        }
        QCOMPARE(window->width(), 550);
        QVERIFY(tick(fixture));
        QTRY_COMPARE_WITH_TIMEOUT(window->width(), 351, kWaitMs);
        QCOMPARE(fixture.messages.last().text, QStringLiteral("绑定超时，请重新点击绑定微信OPENID"));
        QCOMPARE(queries(platform), 150);
    }
};

QTEST_MAIN(WithdrawWindowTest)
#include "WithdrawWindow_qtest.moc"
