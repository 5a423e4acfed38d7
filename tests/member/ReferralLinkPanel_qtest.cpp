// The referral panel: the figures and the long link when the page opens, the link shortened by the
// sandbox's shortener and copied, and a failed shortening that keeps the long link and says so.
#include "member/ui/ReferralLinkPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "sandbox/SandboxControl.h"
#include "support/SandboxProcess.h"
#include "support/ScriptedPlatform.h"
#include "support/gui/ClientFixture.h"
#include "text/Text.h"

using namespace orvane;
using orvane::support::SandboxProcess;
using orvane::test::child;
using orvane::test::kWaitMs;

namespace {

// Works the panel through its named widgets and reads the outcome from the link box, the clipboard
// and the messages shown. The link box is the state that matters: a successful shortening replaces
// its text with the short link, and a failed one must leave the long link there. One test uses the
// sandbox's shortener from end to end, the other scripts a refusal and inspects the request sent.
QLineEdit* linkBox(const QWidget* panel)
{
    return child<QLineEdit>(panel, "编辑框_邀请链接");
}

// Returns the outcome instead of checking it, because QVERIFY leaves by a bare return and cannot
// stand in a function returning bool. Callers check it before they read the link box.
bool shorten(test::ClientFixture& fixture, const QWidget* panel)
{
    auto* button = child<QPushButton>(panel, "按钮_缩短推广链接");
    QTest::mouseClick(button, Qt::LeftButton);
    return fixture.finish(button);
}

} // namespace

class ReferralLinkPanelTest : public QObject {
    Q_OBJECT

private slots:
    void figuresLinkShorteningAndCopy()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.started(), sandbox.error().c_str());
        PlatformConfig shortening = sandbox.platform();
        shortening.urlShortenerBase = sandbox.origin() + "/dwz";
        test::PageFixture fixture(sandbox.endpoints(), shortening);
        QVERIFY(fixture.logIn("dealer01", "dealer123456"));
        ReferralLinkPanel panel(fixture.context);
        QCOMPARE(child<QLabel>(&panel, "推广人数")->text(), QStringLiteral("0"));
        QCOMPARE(child<QLabel>(&panel, "推广余额")->text(), QStringLiteral("0.0000"));

        panel.open();
        const QString longLink = QString::fromStdString(sandbox.origin() + "/reg/?action=dealer01");
        QCOMPARE(linkBox(&panel)->text(), longLink);
        QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(&panel, "推广人数")->text(), QStringLiteral("1"), kWaitMs);

        QVERIFY(shorten(fixture, &panel));
        const QString shortLink = linkBox(&panel)->text();
        QVERIFY2(shortLink.startsWith(QString::fromStdString(sandbox.origin() + "/dwz/s/")),
                 qPrintable(shortLink));
        HttpRequest follow;
        follow.url = shortLink.toStdString();
        follow.noRedirect = true;
        const HttpResponse answer = sessionTransport(follow);
        QCOMPARE(answer.status, 302);
        QCOMPARE(QString::fromStdString(answer.location), longLink);

        QTest::mouseClick(child<QPushButton>(&panel, "按钮_复制推广链接"), Qt::LeftButton);
        QCOMPARE(fixture.clipboard.text(), shortLink);
        QVERIFY(fixture.messages.shown().empty());

        // The shortener down: the long link comes back and the user is told.
        QCOMPARE(sandboxtest::control(sandbox, "fail", {{"service", "shortener"}, {"times", "1"}}).status,
                 200);
        QVERIFY(shorten(fixture, &panel));
        QCOMPARE(linkBox(&panel)->text(), longLink);
        QCOMPARE(fixture.messages.last().text, QStringLiteral("网络连接失败，请检查网络后重试"));
    }

    void refusedShorteningKeepsTheLongLink()
    {
        test::ScriptedPlatform platform(
            [](const test::PlatformCall&) { return std::string(R"({"code":-1,"msg":"链接格式错误"})"); });
        PlatformConfig shortening = builtInPlatformConfig();
        shortening.urlShortenerBase = platform.server().url("/dwz");
        test::PageFixture fixture(test::endpointsAt("https://api.api-host.test"), shortening);
        test::changeLogin(fixture.context, [&](LoginState& login) { login.account = utf8ToGbk("张三&1"); });
        ReferralLinkPanel panel(fixture.context);
        QVERIFY(shorten(fixture, &panel));
        const QString longLink = QStringLiteral("https://www.www-host.test/reg/?action=%D5%C5%C8%FD%261");
        QCOMPARE(linkBox(&panel)->text(), longLink);
        QCOMPARE(fixture.messages.last().text,
                 QStringLiteral("缩短推广链接失败，已保留原链接：链接格式错误"));
        const test::PlatformCall call = platform.calls().back();
        QCOMPARE(call.name, std::string("?act=creat"));
        QCOMPARE(call.value("type"), std::optional<std::string>("1"));
        QCOMPARE(call.value("url"), std::optional<std::string>(longLink.toStdString()));
    }
};

QTEST_MAIN(ReferralLinkPanelTest)
#include "ReferralLinkPanel_qtest.moc"
