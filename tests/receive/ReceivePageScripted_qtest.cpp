// The receive tab against a scripted platform that can hold an answer or go away: each code is
// copied (and heard) when its row turns 成功, not when the pass ends; a server that stopped
// answering is reported and leaves the lists as they were; the particular number as pasted; the
// reload button while it reloads.
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "gui/GbkText.h"
#include "receive/ReceiveStatus.h"
#include "receive/ui/ReceivePage.h"
#include "support/RecordingServer.h"
#include "support/ScriptedPlatform.h"
#include "support/gui/ClientFixture.h"
#include "support/gui/ListView.h"

#include <atomic>
#include <future>
#include <memory>

using namespace orvane;
using orvane::test::child;
using orvane::test::kWaitMs;
using orvane::test::rowCount;

namespace {

constexpr std::chrono::milliseconds kInterval{8000}; // a new settings file's polling interval
const QString kNetworkFailure = QStringLiteral("网络连接失败，请检查网络后重试");

} // namespace

class ReceivePageScriptedTest : public QObject {
    Q_OBJECT

private:
    // getMessage of the second number waits until the test lets it go.
    std::promise<void> release_;
    std::shared_future<void> released_ = release_.get_future().share();
    std::atomic<int> numbers_{0};
    std::unique_ptr<test::ScriptedPlatform> platform_;
    std::unique_ptr<test::PageFixture> fixture_;
    std::unique_ptr<ReceivePage> page_;

    QTableView* list() const { return child<QTableView>(page_.get(), "超级列表框1"); }
    QComboBox* projects() const { return child<QComboBox>(page_.get(), "收码_项目"); }
    QString cell(int row, ReceiveColumn column) const
    {
        return test::cellText(list(), row, static_cast<int>(column));
    }

    std::string answer(const test::PlatformCall& call)
    {
        if (call.family == "sealed") {
            return "[1001]淘金商城(0.5)|收验证码";
        }
        if (call.name == "getPhone") {
            return "1|1390000000" + std::to_string(++numbers_) + "|广东 深圳|1";
        }
        if (call.name == "getMessage") {
            if (call.value("phone") == std::optional<std::string>("13900000002")) {
                released_.wait();
                return "1|验证码：2222，请勿泄露";
            }
            return "1|验证码：1111，请勿泄露";
        }
        return "1|操作成功";
    }

    bool obtain(int count) const
    {
        child<QLineEdit>(page_.get(), "编辑框4")->setText(QString::number(count));
        auto* button = child<QPushButton>(page_.get(), "按钮3");
        QTest::mouseClick(button, Qt::LeftButton);
        return fixture_->finish(button);
    }

    // From now on every request fails as if the server had stopped.
    void serverGoesAway() const
    {
        fixture_->context.useEndpoints(
            test::endpointsAt("http://127.0.0.1:" + std::to_string(support::closedPort())));
    }

    void releaseHeldAnswer()
    {
        try {
            release_.set_value();
        } catch (const std::future_error&) {
        }
    }

private slots:
    void init()
    {
        release_ = {};
        released_ = release_.get_future().share();
        numbers_ = 0;
        platform_ = std::make_unique<test::ScriptedPlatform>(
            [this](const test::PlatformCall& call) { return answer(call); });
        fixture_ = std::make_unique<test::PageFixture>(platform_->endpoints());
        SettingsUpdate options = fixture_->context.settings().options();
        options.copyCode = true;
        options.playSound = true;
        fixture_->context.settings().setOptions(options);
        page_ = std::make_unique<ReceivePage>(fixture_->context, fixture_->host);
        page_->resize(1000, 600);
        page_->show();
        page_->frameShown();
        QTRY_COMPARE_WITH_TIMEOUT(projects()->count(), 2, kWaitMs);
        projects()->setCurrentIndex(1);
    }

    void cleanup()
    {
        releaseHeldAnswer();
        page_.reset();
        fixture_.reset();
        platform_.reset();
    }

    void eachCodeIsCopiedWhenItsRowTurnsSuccess()
    {
        QVERIFY(obtain(2));
        QCOMPARE(rowCount(list()), 2);
        fixture_->clipboard.setText(QStringLiteral("before"));
        fixture_->clock.advance(kInterval);

        // The first row's code is on the clipboard, with its sound, while the second row's
        // answer is still on its way.
        QTRY_COMPARE_WITH_TIMEOUT(fixture_->clipboard.text(), QStringLiteral("1111"), kWaitMs);
        QCOMPARE(fixture_->sound.played, 1);
        QCOMPARE(cell(0, ReceiveColumn::Status), QStringLiteral("成功"));
        QCOMPARE(cell(1, ReceiveColumn::Status), fromGbk(waitingStatus(1)));
        QVERIFY(page_->pollPassRunning());

        releaseHeldAnswer();
        QTRY_COMPARE_WITH_TIMEOUT(fixture_->clipboard.text(), QStringLiteral("2222"), kWaitMs);
        QCOMPARE(fixture_->sound.played, 2);
        QTRY_VERIFY_WITH_TIMEOUT(!page_->pollPassRunning(), kWaitMs);
    }

    void serverThatStoppedAnsweringIsReportedAndTheListsStay()
    {
        releaseHeldAnswer();
        QVERIFY(obtain(2));
        const QString chosen = projects()->currentText();
        serverGoesAway();

        // 刷新: the box keeps its items and the chosen project.
        auto* reload = child<QToolButton>(page_.get(), "超级按钮1");
        QTest::mouseClick(reload, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(reload->isEnabled(), kWaitMs);
        QCOMPARE(fixture_->messages.last().text, kNetworkFailure);
        QCOMPARE(fixture_->messages.last().icon, MessageIcon::Information);
        QCOMPARE(projects()->count(), 2);
        QCOMPARE(projects()->currentText(), chosen);

        // 全部释放: the numbers are still listed, and the user is told why.
        fixture_->messages.clear();
        auto* releaseAll = child<QPushButton>(page_.get(), "按钮6");
        fixture_->messages.setNextAnswer(MessageAnswer::Ok);
        QTest::mouseClick(releaseAll, Qt::LeftButton);
        QVERIFY(fixture_->finish(releaseAll));
        QCOMPARE(fixture_->messages.last().text, kNetworkFailure);
        QCOMPARE(rowCount(list()), 2);

        // 获取号码: never an empty box.
        fixture_->messages.clear();
        QVERIFY(obtain(1));
        QCOMPARE(fixture_->messages.last().text, kNetworkFailure);
        QCOMPARE(fixture_->messages.last().icon, MessageIcon::Information);
    }

    void aNumberWhoseReleaseFailedStaysUntilTheServerAnswers()
    {
        releaseHeldAnswer();
        QVERIFY(obtain(2));
        serverGoesAway();
        QVERIFY(obtain(1));
        // The platform still holds both numbers: they stay, marked, and nothing new came.
        QCOMPARE(rowCount(list()), 2);
        QCOMPARE(cell(0, ReceiveColumn::Status), QStringLiteral("释放失败"));
        QCOMPARE(cell(1, ReceiveColumn::Status), QStringLiteral("释放失败"));

        // The next polling pass, once the server answers again, gives them back and drops them.
        fixture_->context.useEndpoints(platform_->endpoints());
        const auto releases = [this] {
            int count = 0;
            for (const std::string& name : platform_->callNames()) {
                count += name == "cancelRecv" ? 1 : 0;
            }
            return count;
        };
        fixture_->clock.advance(kInterval);
        QTRY_COMPARE_WITH_TIMEOUT(rowCount(list()), 0, kWaitMs);
        QCOMPARE(releases(), 2);
    }

    void aReleaseTheServerDidNotAnswerKeepsTheRowAndSaysSo()
    {
        releaseHeldAnswer();
        QVERIFY(obtain(1));
        serverGoesAway();
        list()->selectRow(0);
        QAction* release = nullptr;
        for (QAction* action : child<QMenu>(page_.get(), "收码操作")->actions()) {
            if (action->text() == QStringLiteral("释放手机号")) {
                release = action;
            }
        }
        QVERIFY(release != nullptr);
        release->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(fixture_->host.status[PageHost::StatusPart::Notice],
                                  QStringLiteral("释放失败：13900000001，网络连接失败，请检查网络后重试"),
                                  kWaitMs);
        QCOMPARE(rowCount(list()), 1);
        QCOMPARE(cell(0, ReceiveColumn::Status), QStringLiteral("释放失败"));
    }

    void closingWithReleaseKeepsTheNumbersItCouldNotGiveBack()
    {
        releaseHeldAnswer();
        QVERIFY(obtain(2));
        serverGoesAway();
        bool ended = false;
        page_->releaseWaiting([&] { ended = true; });
        QTRY_VERIFY_WITH_TIMEOUT(!fixture_->messages.shown().empty(), kWaitMs);
        QVERIFY(fixture_->messages.last().text.startsWith(QStringLiteral("有2个号码释放失败")));
        QVERIFY(ended); // once the box is answered

        // The next start finds them in the journal and takes them up again.
        fixture_->context.useEndpoints(platform_->endpoints());
        page_ = std::make_unique<ReceivePage>(fixture_->context, fixture_->host);
        page_->show();
        page_->frameShown();
        QTRY_COMPARE_WITH_TIMEOUT(rowCount(list()), 2, kWaitMs);
        QCOMPARE(cell(0, ReceiveColumn::Phone), QStringLiteral("13900000001"));
    }

    void reloadButtonIsDisabledWhileItReloads()
    {
        auto* reload = child<QToolButton>(page_.get(), "超级按钮1");
        const std::size_t before = platform_->calls().size();
        QTest::mouseClick(reload, Qt::LeftButton);
        QVERIFY(!reload->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(reload->isEnabled(), kWaitMs);
        QCOMPARE(platform_->calls().size(), before + 1);
    }

    void pastedParticularNumberLosesItsSpacesNotItsDigits()
    {
        releaseHeldAnswer();
        auto* number = child<QLineEdit>(page_.get(), "编辑框1");
        number->setFocus();
        number->setText(QStringLiteral("139 0000-0001"));
        QCOMPARE(number->text(), QStringLiteral("139 0000-0001"));
        QTest::mouseClick(child<QPushButton>(page_.get(), "按钮18"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(fixture_->messages.last().text, QStringLiteral("获取成功"), kWaitMs);
        const test::PlatformCall request = platform_->calls().back();
        QCOMPARE(request.name, std::string("getPhone"));
        QCOMPARE(request.value("phone"), std::optional<std::string>("13900000001"));

        // Twelve digits are refused with the message, never cut to eleven.
        number->setText(QStringLiteral("139 0000 00012"));
        QTest::mouseClick(child<QPushButton>(page_.get(), "按钮18"), Qt::LeftButton);
        QCOMPARE(fixture_->messages.last().text, QStringLiteral("请填写正确的手机号"));
    }
};

QTEST_MAIN(ReceivePageScriptedTest)
#include "ReceivePageScripted_qtest.moc"
