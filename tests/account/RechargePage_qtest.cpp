// The recharge page against the sandbox: both channels, the QR pictures read back, the countdown on
// the manual clock, payment through the control endpoint, time-out, and the refusals.
#include "account/ui/RechargePage.h"

#include <QBuffer>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include "app/MainWindow.h"
#include "gui/Clock.h"
#include "gui/GbkText.h"
#include "sandbox/AccountMoneyCalls.h"
#include "support/SandboxProcess.h"
#include "support/gui/ClientFixture.h"
#include "text/Text.h"

using namespace orvane;
using orvane::support::SandboxProcess;
using orvane::test::child;
using orvane::test::ClientFixture;
using orvane::test::kWaitMs;

namespace {

// Has to match the page's label character for character, since the tests compare whole texts: 300
// gives 订单有效倒计时：300 秒.
QString countdown(int seconds)
{
    return QStringLiteral("订单有效倒计时：%1 秒").arg(seconds);
}

// The text held by the QR code the picture box shows; empty when it shows none.
std::string shownQrText(const QLabel* picture)
{
    const QPixmap pixmap = picture->pixmap();
    if (pixmap.isNull()) {
        return {};
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixmap.toImage().convertToFormat(QImage::Format_Grayscale8).save(&buffer, "PNG");
    return sandboxtest::decodeQrPng(png.toStdString());
}

// Takes the first match: from "order=CZ1&amount=10", with "order=" and "&", it skips the six
// characters of "order=" and gives CZ1. Without the opening text the result is empty. Without the
// closing one, find gives npos, the length becomes huge and substr cuts it to the end of the text.
std::string between(const std::string& text, const std::string& open, const std::string& close)
{
    const std::size_t start = text.find(open);
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t from = start + open.size();
    return text.substr(from, text.find(close, from) - from);
}

} // namespace

class RechargePageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SandboxProcess> sandbox_;

    // Only the fixture is owned. window and page stay null when the login fails, so each test
    // checks page before going on.
    struct Opened {
        std::unique_ptr<ClientFixture> fixture;
        MainWindow* window = nullptr;
        RechargePage* page = nullptr;

        QLabel* label(const char* name) const { return child<QLabel>(page, name); }
        QComboBox* combo(const char* name) const { return child<QComboBox>(page, name); }
        QPushButton* button(const char* name) const { return child<QPushButton>(page, name); }
        QString status() const { return label("倒计时")->text(); }
        bool pictureShown() const { return !label("图片框2")->pixmap().isNull(); }
        // One second on the clock; the tick's answer is waited for by the caller.
        void tick() const { fixture->clock.advance(std::chrono::milliseconds(1000)); }
        // Lets the event loop run for up to kWaitMs of real time. The manual clock stands still
        // meanwhile, so no countdown step passes unnoticed.
        bool waitFor(const std::function<bool()>& condition) const
        {
            return QTest::qWaitFor(condition, kWaitMs);
        }
        // Advances exactly one tick, so a countdown that skips or repeats a number fails. The text
        // must differ from the one shown before; otherwise the wait succeeds at once, ahead of the
        // tick's answer.
        bool tickUntilStatus(const QString& text) const
        {
            tick();
            return waitFor([&] { return status() == text; });
        }
    };

    Opened open(const char* account, const char* password)
    {
        PlatformConfig config = test::configFor(sandbox_->endpoints(), sandbox_->platform());
        config.rechargePageBase = sandboxtest::serviceBase(*sandbox_, &PlatformConfig::rechargePageBase);
        config.paymentGatewayBase = sandboxtest::serviceBase(*sandbox_, &PlatformConfig::paymentGatewayBase);
        config.qrImageBase = sandboxtest::serviceBase(*sandbox_, &PlatformConfig::qrImageBase);
        Opened opened;
        opened.fixture = std::make_unique<ClientFixture>(config);
        ClientFixture& fixture = *opened.fixture;
        fixture.store.prepare();
        fixture.context.settings().load();
        fixture.context.useEndpoints(sandbox_->endpoints());
        test::changeServerConfig(fixture.context, [&](ServerConfig& answer) {
            answer.rechargeNotice = utf8ToGbk("充值说明<br>第二行");
        });
        if (!fixture.logIn(account, password)) {
            return opened;
        }
        opened.window = new MainWindow(fixture.context);
        opened.window->setAttribute(Qt::WA_DeleteOnClose);
        opened.window->show();
        opened.window->findChild<QAction*>(QStringLiteral("菜单_扫码充值"))->trigger();
        opened.page = qobject_cast<RechargePage*>(opened.window->page(PageHost::Page::Recharge));
        return opened;
    }

    // Starts a platform order of the amount and waits for its picture; the order number.
    static std::string platformOrder(const Opened& opened, const QString& amount)
    {
        opened.combo("组合框5")->setCurrentText(amount);
        QTest::mouseClick(opened.button("按钮22"), Qt::LeftButton);
        // Relies on an empty picture box: with an earlier code still shown, the wait would end at
        // once and return that order's number. Start the platform order first when a test uses
        // both channels.
        if (!opened.waitFor([&] { return opened.pictureShown(); })) {
            return {};
        }
        return between(shownQrText(opened.label("图片框2")), "order=", "&");
    }

    // Starts a gateway order and ticks through the "not ready" answers until its picture shows.
    static std::string gatewayOrder(const Opened& opened, const QString& amount)
    {
        opened.combo("组合框3")->setCurrentText(amount);
        QTest::mouseClick(opened.button("按钮1"), Qt::LeftButton);
        // The gateway's code is not ready at first, so qrTimer is armed for one fetch at a time
        // and each tick spends one. The status timer starts when the picture is there and ends the
        // loop, which gives up after five attempts.
        for (int attempt = 0; attempt < 5 && !opened.page->statusTimer(RechargeChannel::Gateway).isActive();
             ++attempt) {
            if (!opened.waitFor([&] { return opened.page->qrTimer().isActive(); })) {
                return {};
            }
            opened.tick();
            // Neither timer is active while the fetch is under way, so one of the two being active
            // again marks its end.
            opened.waitFor([&] {
                return opened.page->qrTimer().isActive() ||
                       opened.page->statusTimer(RechargeChannel::Gateway).isActive();
            });
        }
        return between(shownQrText(opened.label("图片框2")), "order=", "&");
    }

    // The listing covers the whole run, so callers compare two counts instead of expecting a fixed
    // one.
    std::size_t received(const char* service) const
    {
        const std::string listing =
            sandboxtest::controlText(*sandbox_, std::string("received?service=") + service);
        return static_cast<std::size_t>(std::count(listing.begin(), listing.end(), '\n'));
    }

private slots:
    void initTestCase()
    {
        sandbox_ = std::make_unique<SandboxProcess>();
        QVERIFY2(sandbox_->started(), sandbox_->error().c_str());
    }

    void cleanup() { ClientFixture::deleteWindows(); }

    void openingShowsTheNoticeAndTheChannels()
    {
        const Opened opened = open("demo01", "demo123456");
        QVERIFY(opened.page);
        QCOMPARE(opened.window->findChild<QTabWidget*>(QStringLiteral("高级选择夹2"))->currentIndex(), 8);
        QCOMPARE(opened.label("充值_公告")->text(), QStringLiteral("充值说明\n第二行"));
        auto* channels = child<QTabWidget>(opened.page, "高级选择夹1");
        QCOMPARE(channels->tabText(0), QStringLiteral("支付宝扫码"));
        QCOMPARE(channels->tabText(1), QStringLiteral("大额通道"));
        QVERIFY(!child<QGroupBox>(opened.page, "分组框3")->isVisible());
        QCOMPARE(opened.combo("组合框5")->currentText(), QStringLiteral("1"));
        QVERIFY(opened.combo("组合框5")->isEditable());
        QCOMPARE(opened.combo("组合框5")->count(), 15);
        QCOMPARE(opened.combo("组合框5")->itemText(14), QString());
        QCOMPARE(opened.combo("组合框3")->count(), 14);
        QCOMPARE(opened.combo("组合框4")->currentText(), QStringLiteral("支付宝通道"));
        QCOMPARE(opened.combo("组合框1")->currentText(), QStringLiteral("支付宝扫码"));
        QCOMPARE(opened.button("按钮22")->text(), QStringLiteral("打开二维码"));
        QCOMPARE(opened.button("按钮1")->text(), QStringLiteral("充值"));
        QVERIFY(opened.label("透明标签17")->text().startsWith(QStringLiteral("<1>.金额可能会有随机")));
        QVERIFY(!opened.page->qrTimer().isActive());
    }

    void amountsAreCheckedBeforeAnyRequest_data()
    {
        // The names and types here must match the QFETCH lines below. Qt Test runs the function
        // once for each row, with a client of its own.
        QTest::addColumn<bool>("gateway");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << false << ""
                               << "请输入正确的充值金额";
        QTest::newRow("zero") << false << "0"
                              << "金额请大于1元";
        // A number below the limit gets another message than a text that is no number. 1 itself is
        // accepted: paymentOnTheLastTickIsAPayment orders that amount.
        QTest::newRow("half a yuan") << false << "0.5"
                                     << "金额请大于1元";
        QTest::newRow("letters") << false << "abc"
                                 << "请输入正确的充值金额";
        // Unchecked, the & would start a second parameter in the request.
        QTest::newRow("smuggled pair") << false << "1&rmb=9"
                                       << "请输入正确的充值金额";
        // 90 is a whole number, so the lower limit refuses it; 100 passes in the gateway tests.
        QTest::newRow("gateway 90") << true << "90"
                                    << "金额请大于100元，且为整数";
    }

    void amountsAreCheckedBeforeAnyRequest()
    {
        QFETCH(bool, gateway);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        const Opened opened = open("demo01", "demo123456");
        QVERIFY(opened.page);
        const std::size_t before = received(gateway ? "gateway" : "recharge");
        opened.combo(gateway ? "组合框3" : "组合框5")->setCurrentText(amount);
        QTest::mouseClick(opened.button(gateway ? "按钮1" : "按钮22"), Qt::LeftButton);
        // Read without a wait, because the check answers within the click.
        QCOMPARE(opened.fixture->messages.last().text, message);
        QVERIFY(opened.button(gateway ? "按钮1" : "按钮22")->isEnabled());
        QVERIFY(!child<QGroupBox>(opened.page, "分组框3")->isVisible());
        QCOMPARE(received(gateway ? "gateway" : "recharge"), before);
    }

    void platformPaymentRaisesTheBalance()
    {
        const Opened opened = open("demo01", "demo123456");
        QVERIFY(opened.page);
        QSignalSpy paid(opened.page, &RechargePage::paid);
        const std::string balanceBefore = sandbox_->balance("demo01");

        const std::string order = platformOrder(opened, QStringLiteral("10"));
        QVERIFY(!order.empty());
        QVERIFY(child<QGroupBox>(opened.page, "分组框3")->isVisible());
        QVERIFY(!opened.button("按钮22")->isEnabled());
        QVERIFY(!opened.combo("组合框5")->isEnabled());
        QVERIFY(opened.page->statusTimer(RechargeChannel::Platform).isActive());
        QCOMPARE(opened.page->statusTimer(RechargeChannel::Platform).period(), 1000);
        // The picture holds the payment address exactly, "&" included.
        QVERIFY(contains(shownQrText(opened.label("图片框2")), "&amount="));

        QVERIFY(opened.tickUntilStatus(countdown(300)));
        QVERIFY(opened.tickUntilStatus(countdown(299)));
        QCOMPARE(sandboxtest::control(*sandbox_, "pay", "order=" + order).status, 200);
        QVERIFY(opened.tickUntilStatus(QStringLiteral("恭喜：充值成功")));
        QVERIFY(!opened.pictureShown());
        QVERIFY(opened.button("按钮22")->isEnabled());
        QVERIFY(!opened.page->statusTimer(RechargeChannel::Platform).isActive());
        QCOMPARE(paid.count(), 1);
        QVERIFY(sandbox_->balance("demo01") != balanceBefore);
        const QString expected =
            QStringLiteral("余额：") + QString::fromStdString(sandbox_->balance("demo01"));
        QVERIFY(opened.waitFor(
            [&] { return opened.window->statusText(PageHost::StatusPart::Balance) == expected; }));
    }

    void paymentOnTheLastTickIsAPayment()
    {
        const Opened opened = open("demo01", "demo123456");
        QVERIFY(opened.page);
        const std::string order = platformOrder(opened, QStringLiteral("1"));
        QVERIFY(!order.empty());
        // 300 ticks bring the label from 300 down to 1. One more would report a time-out, as the
        // gateway test shows, but the payment made before it wins: the order's status counts ahead
        // of the time left.
        for (int left = 300; left >= 1; --left) {
            QVERIFY2(opened.tickUntilStatus(countdown(left)), qPrintable(opened.status()));
        }
        QCOMPARE(sandboxtest::control(*sandbox_, "pay", "order=" + order).status, 200);
        QVERIFY(opened.tickUntilStatus(QStringLiteral("恭喜：充值成功")));
    }

    // The countdown counts the ticks of a precise timer: 300 at the first, 1 at the 300th, and the
    // 301st ends the order.
    void platformOrderTimesOutAtTheThreeHundredAndFirstTick()
    {
        const Opened opened = open("normal01", "normal123456");
        QVERIFY(opened.page);
        QVERIFY(!platformOrder(opened, QStringLiteral("5")).empty());
        QCOMPARE(opened.page->statusTimer(RechargeChannel::Platform).accuracy(), TimerAccuracy::Precise);
        QCOMPARE(opened.page->statusTimer(RechargeChannel::Gateway).accuracy(), TimerAccuracy::Precise);
        for (int left = 300; left >= 1; --left) {
            QVERIFY2(opened.tickUntilStatus(countdown(left)), qPrintable(opened.status()));
        }
        QVERIFY(opened.tickUntilStatus(QStringLiteral("当前订单超时，请重新操作！")));
        QVERIFY(!opened.page->statusTimer(RechargeChannel::Platform).isActive());
        QVERIFY(opened.button("按钮22")->isEnabled());
        QVERIFY(opened.pictureShown());
    }

    // Once it passed the checks the amount goes to the order page as typed.
    void amountGoesAsTyped()
    {
        const Opened opened = open("normal01", "normal123456");
        QVERIFY(opened.page);
        QVERIFY(!platformOrder(opened, QStringLiteral("1.50")).empty());
        const std::string listing = sandboxtest::controlText(*sandbox_, "received?service=recharge");
        const std::size_t last = listing.rfind("request\t");
        QVERIFY(last != std::string::npos);
        QVERIFY2(contains(listing.substr(last), "&rmb=1.50&"), listing.substr(last).c_str());
    }

    void gatewayOrderShowsAScannableCodeAndTimesOut()
    {
        const Opened opened = open("dealer01", "dealer123456");
        QVERIFY(opened.page);
        const std::string order = gatewayOrder(opened, QStringLiteral("100"));
        QVERIFY2(!order.empty(), qPrintable(opened.status()));
        QVERIFY(!opened.button("按钮1")->isEnabled());
        QVERIFY(!opened.page->qrTimer().isActive());
        // The code holds the payment address of the gateway's customer order.
        QVERIFY(shownQrText(opened.label("图片框2")).starts_with(sandbox_->origin()));

        // The seconds of the "not ready" answers are no seconds of the order: its countdown starts
        // with its first status tick.
        for (int left = 300; left >= 1; --left) {
            QVERIFY2(opened.tickUntilStatus(countdown(left)), qPrintable(opened.status()));
        }
        QVERIFY(opened.tickUntilStatus(QStringLiteral("当前订单超时，请重新操作！")));
        QVERIFY(opened.pictureShown());
        QVERIFY(opened.button("按钮1")->isEnabled());
        QVERIFY(!opened.page->statusTimer(RechargeChannel::Gateway).isActive());
    }

    void aPaidOrderOfOneChannelLeavesTheOtherWaiting()
    {
        const Opened opened = open("dealer02", "dealer123456");
        QVERIFY(opened.page);
        QSignalSpy paid(opened.page, &RechargePage::paid);
        const std::string platform = platformOrder(opened, QStringLiteral("5"));
        QVERIFY(!platform.empty());
        const std::string gateway = gatewayOrder(opened, QStringLiteral("300"));
        QVERIFY(!gateway.empty());
        // Both channels share 图片框2. If the gateway's picture failed to come, the helper could read
        // the platform code again, and this comparison would tell.
        QVERIFY(platform != gateway);

        QCOMPARE(sandboxtest::control(*sandbox_, "pay", "order=" + gateway).status, 200);
        QVERIFY(opened.tickUntilStatus(QStringLiteral("恭喜：充值成功")));
        QVERIFY(opened.waitFor([&] { return opened.button("按钮1")->isEnabled(); }));
        QCOMPARE(paid.count(), 1);
        // The platform order still waits and its countdown does not hide the payment.
        QVERIFY(opened.page->statusTimer(RechargeChannel::Platform).isActive());
        QVERIFY(!opened.button("按钮22")->isEnabled());
        // The text is already shown, so tickUntilStatus would succeed at once. A fixed wait gives
        // the platform's answer the time to overwrite it.
        opened.tick();
        QTest::qWait(100);
        QCOMPARE(opened.status(), QStringLiteral("恭喜：充值成功"));

        QCOMPARE(sandboxtest::control(*sandbox_, "pay", "order=" + platform).status, 200);
        opened.tick();
        // The label says the same for both payments, so the second is recognised by the signal.
        QVERIFY(opened.waitFor([&] { return paid.count() == 2; }));
        QVERIFY(opened.button("按钮22")->isEnabled());
    }

    void gatewayQrFetchGivesUp()
    {
        const Opened opened = open("dealer03", "dealer123456");
        QVERIFY(opened.page);
        opened.combo("组合框3")->setCurrentText(QStringLiteral("100"));
        QTest::mouseClick(opened.button("按钮1"), Qt::LeftButton);
        // The order has to exist before the failures begin, or the click itself would fail and no
        // fetch would start.
        QVERIFY(opened.waitFor([&] { return opened.page->qrTimer().isActive(); }));
        QCOMPARE(sandboxtest::control(*sandbox_, "fail", "service=gateway&times=1000").status, 200);
        const std::size_t before = received("gateway");
        // Nine failed fetches arm the timer again; the tenth ends the series, so there is no timer
        // to wait for after it.
        for (int attempt = 1; attempt <= 10; ++attempt) {
            opened.tick();
            if (attempt < 10) {
                QVERIFY(opened.waitFor([&] { return opened.page->qrTimer().isActive(); }));
            }
        }
        QVERIFY(opened.waitFor([&] { return opened.button("按钮1")->isEnabled(); }));
        // 990 of the 1000 failures are still unused. They are cancelled before the comparisons,
        // since a failed one returns from the test and would leave them to the tests after it.
        QCOMPARE(sandboxtest::control(*sandbox_, "fail", "service=gateway&times=0").status, 200);
        QCOMPARE(opened.fixture->messages.last().text, QStringLiteral("二维码获取失败,请等3秒后重试"));
        QCOMPARE(opened.status(), QStringLiteral("请重新点击充值"));
        QVERIFY(!opened.page->qrTimer().isActive());
        // Another tick shows that no eleventh request follows.
        opened.tick();
        QTest::qWait(50);
        QCOMPARE(received("gateway"), before + 10);
    }

    void platformOrderWithoutAddressIsReported()
    {
        const Opened opened = open("demo01", "demo123456");
        QVERIFY(opened.page);
        QCOMPARE(sandboxtest::control(*sandbox_, "fail", "service=recharge&times=1").status, 200);
        // The amount stays at the 1 preset on opening, so the one failure meets the order itself.
        QTest::mouseClick(opened.button("按钮22"), Qt::LeftButton);
        QVERIFY(opened.waitFor([&] { return opened.button("按钮22")->isEnabled(); }));
        QCOMPARE(opened.fixture->messages.last().text, QStringLiteral("二维码获取失败,请等3秒后重试"));
        QVERIFY(!child<QGroupBox>(opened.page, "分组框3")->isVisible());
        QVERIFY(!opened.page->statusTimer(RechargeChannel::Platform).isActive());
    }
};

QTEST_MAIN(RechargePageTest)
#include "RechargePage_qtest.moc"
