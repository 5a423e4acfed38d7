// The member centre page: filled from the sandbox, the level table asked for once it has rows,
// and a refusal that leaves the labels as they were.
#include "member/ui/MemberPage.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "support/SandboxProcess.h"
#include "support/ScriptedPlatform.h"
#include "support/gui/ClientFixture.h"
#include "support/gui/ListView.h"

#include <atomic>
#include <memory>

using namespace orvane;
using orvane::support::SandboxProcess;
using orvane::test::child;
using orvane::test::kWaitMs;

namespace {

// Opens a member page on a fixture and reads its labels and level table back by object name.
// Opening the page sends its requests in the background, so the tests wait for the first visible
// effect and then compare the rest directly. The sandbox supplies the real figures, while the
// scripted platform lets a test choose the answers and count the requests. A label holding "#" has
// not been filled yet.
const char* const kValueLabels[] = {"标签_用户名",     "标签_用户类型", "标签_用户余额", "标签_用户等级",
                                    "标签_同时取号数", "标签_QQ号",     "标签_Email"};

QString labelText(const QWidget* page, const char* name)
{
    return child<QLabel>(page, name)->text();
}

} // namespace

class MemberPageTest : public QObject {
    Q_OBJECT

private slots:
    void filledFromTheSandbox()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.started(), sandbox.error().c_str());
        test::PageFixture fixture(sandbox.endpoints(), sandbox.platform());
        QVERIFY(fixture.logIn("demo01", "demo123456"));
        MemberPage page(fixture.context, fixture.host);
        for (const char* name : kValueLabels) {
            QCOMPARE(labelText(&page, name), QStringLiteral("#"));
        }

        QVERIFY(page.startEntryCommand());
        QTRY_COMPARE_WITH_TIMEOUT(labelText(&page, "标签_用户等级"), QStringLiteral("VIP2(当前:9折)"),
                                  kWaitMs);
        QCOMPARE(labelText(&page, "标签_用户名"), QStringLiteral("demo01"));
        QCOMPARE(labelText(&page, "标签_用户类型"), QStringLiteral("开发用户"));
        QCOMPARE(labelText(&page, "标签_用户余额"), QStringLiteral("100.00"));
        QCOMPARE(labelText(&page, "标签_同时取号数"), QStringLiteral("50"));
        QCOMPARE(labelText(&page, "标签_QQ号"), QStringLiteral("20240001"));
        QCOMPARE(labelText(&page, "标签_Email"), QStringLiteral("demo01@orvane.test"));

        const auto* levels = child<QTableView>(&page, "超级列表框12");
        QTRY_COMPARE_WITH_TIMEOUT(test::rowCount(levels), 10, kWaitMs);
        const QStringList layout{" 0", "等级 80", "折扣 80", "可同时获取最大号码数 180", "对应金额 80"};
        QCOMPARE(test::columnLayout(levels), layout);
        QCOMPARE(test::cellText(levels, 0, 1), QString());
        QCOMPARE(test::cellText(levels, 3, 1), QStringLiteral("VIP1"));
        QCOMPARE(test::cellText(levels, 3, 2), QStringLiteral("9.5"));
        QCOMPARE(test::cellText(levels, 3, 3), QStringLiteral("30"));
        QCOMPARE(test::cellText(levels, 3, 4), QStringLiteral("100.00"));
        for (int column = 1; column < 5; ++column) {
            QCOMPARE(levels->model()->index(3, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
                     Qt::Alignment(Qt::AlignCenter));
        }
        QVERIFY(fixture.messages.shown().empty());
    }

    void levelTableIsAskedForUntilItHasRows()
    {
        std::atomic<int> listAnswers = 0;
        test::ScriptedPlatform platform([&](const test::PlatformCall& call) -> std::string {
            if (call.value("type") == "my") {
                return "开发用户|1.00|VIP1|30|1|a@b.test|10";
            }
            // The first answer has no level; the second fills the table.
            return ++listAnswers == 1 ? "0|请求无效" : "普通会员|10|20|0.00#VIP1|9.5|30";
        });
        test::PageFixture fixture(platform.endpoints());
        test::changeLogin(fixture.context, [&](LoginState& login) {
            login.account = "user01";
            login.password = "secret";
        });
        MemberPage page(fixture.context, fixture.host);
        const auto* levels = child<QTableView>(&page, "超级列表框12");

        const auto calls = [&](const char* type) {
            int count = 0;
            for (const test::PlatformCall& call : platform.calls()) {
                count += call.value("type") == type ? 1 : 0;
            }
            return count;
        };
        // Opened again until the table has been asked a second time (an opening while the first
        // request still runs asks nothing more).
        QVERIFY(page.startEntryCommand());
        QTRY_COMPARE_WITH_TIMEOUT(calls("list"), 1, kWaitMs);
        QVERIFY(QTest::qWaitFor(
            [&] {
                page.startEntryCommand();
                QTest::qWait(20);
                return calls("list") == 2;
            },
            kWaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(test::rowCount(levels), 4, kWaitMs);

        // Filled: further openings ask for the account only.
        for (int opening = 0; opening < 3; ++opening) {
            const int accountCalls = calls("my");
            QTRY_VERIFY_WITH_TIMEOUT(page.startEntryCommand() && calls("my") > accountCalls, kWaitMs);
        }
        QCOMPARE(calls("list"), 2);
        QCOMPARE(labelText(&page, "标签_用户等级"), QStringLiteral("VIP1(无折扣)"));
        QCOMPARE(test::cellText(levels, 3, 4), QString());
    }

    void refusalLeavesTheLabelsAndIsShown()
    {
        test::ScriptedPlatform platform(
            [](const test::PlatformCall&) { return "0|身份验证失败，请重新登录"; });
        test::PageFixture fixture(platform.endpoints());
        test::changeLogin(fixture.context, [&](LoginState& login) { login.account = "user01"; });
        MemberPage page(fixture.context, fixture.host);
        QVERIFY(page.startEntryCommand());
        QTRY_COMPARE_WITH_TIMEOUT(fixture.messages.shown().size(), std::size_t{1}, kWaitMs);
        QCOMPARE(fixture.messages.last().text, QStringLiteral("身份验证失败，请重新登录"));
        QCOMPARE(labelText(&page, "标签_用户类型"), QStringLiteral("#"));
        QCOMPARE(labelText(&page, "标签_用户等级"), QStringLiteral("#"));
    }

    void linkAsksForTheApiAccountWindow()
    {
        test::ScriptedPlatform platform;
        test::PageFixture fixture(platform.endpoints());
        MemberPage page(fixture.context, fixture.host);
        // The spy records only what is emitted after it is made, so it has to exist before the
        // link is activated.
        QSignalSpy requested(&page, &MemberPage::apiAccountRequested);
        auto* link = child<QLabel>(&page, "超级链接框5");
        QCOMPARE(link->text().contains(QStringLiteral("点击查看API账户名")), true);
        // Emits the label's own signal instead of clicking, so the test does not depend on where
        // the link is drawn.
        emit link->linkActivated(QStringLiteral("#"));
        QCOMPARE(requested.count(), 1);
    }
};

QTEST_MAIN(MemberPageTest)
#include "MemberPage_qtest.moc"
