// A polling pass that is still waiting for the platform while a new acquisition empties and
// refills the receive list: when its answer comes, it changes nothing, and the rows that left the
// list do not come back on screen.
#include <QTableView>
#include <QTest>

#include "gui/GbkText.h"
#include "projects/ProjectChoices.h"
#include "receive/ReceiveStatus.h"
#include "receive/ui/ReceivePage.h"
#include "support/ScriptedPlatform.h"
#include "support/gui/ClientFixture.h"
#include "support/gui/ListView.h"

#include <condition_variable>
#include <memory>
#include <mutex>

using namespace orvane;
using orvane::test::child;
using orvane::test::kWaitMs;

namespace {

// The platform: numbers 13800000001, 13800000002, ... and an SMS for every number, except that the
// first poll of the first number waits until the test lets it answer.
class HeldPoll {
public:
    std::string answer(const test::PlatformCall& call)
    {
        if (call.name == "getPhone") {
            const std::lock_guard lock(mutex_);
            const int serial = ++numbers_;
            return "1|1380000000" + std::to_string(serial) + "|广东 深圳|" + std::to_string(serial);
        }
        if (call.name == "getMessage" && call.value("phone") == std::string("13800000001")) {
            std::unique_lock lock(mutex_);
            held_ = true;
            changed_.notify_all();
            changed_.wait_for(lock, std::chrono::milliseconds(kWaitMs), [this] { return released_; });
            return "1|验证码123456，请查收";
        }
        if (call.name == "getMessage") {
            return "0|尚未收到短信";
        }
        return "1|释放成功";
    }

    bool held() const
    {
        const std::lock_guard lock(mutex_);
        return held_;
    }

    void release()
    {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int numbers_ = 0;
    bool held_ = false;
    bool released_ = false;
};

} // namespace

class ReceiveListRaceTest : public QObject {
    Q_OBJECT

private slots:
    void passOverAnEmptiedListChangesNothing()
    {
        HeldPoll platform;
        test::ScriptedPlatform server([&](const test::PlatformCall& call) { return platform.answer(call); });
        test::PageFixture fixture(server.client().endpoints());
        test::changeLogin(fixture.context, [&](LoginState& login) { login.token = test::kTestToken; });
        auto page = std::make_unique<ReceivePage>(fixture.context, fixture.host);
        page->show();
        auto* list = child<QTableView>(page.get(), "超级列表框1");
        auto* obtain = child<QPushButton>(page.get(), "按钮3");
        const auto status = [&](int row) {
            return test::cellText(list, row, 5);
        };

        page->showProjectChoices({{utf8ToGbk("您共收藏了（1)个项目"), "[1001]App(0.50)"}, 1});
        QTest::mouseClick(obtain, Qt::LeftButton);
        QVERIFY(fixture.finish(obtain));
        QCOMPARE(test::rowCount(list), 1);

        // The first pass waits for the answer about 13800000001 ...
        fixture.clock.advance(std::chrono::milliseconds(8000));
        QTRY_VERIFY_WITH_TIMEOUT(platform.held(), kWaitMs);
        // ... while a new acquisition gives that number back and takes the next one.
        QTest::mouseClick(obtain, Qt::LeftButton);
        QVERIFY(fixture.finish(obtain));
        QTRY_COMPARE_WITH_TIMEOUT(test::rowCount(list), 1, kWaitMs);
        QCOMPARE(test::cellText(list, 0, 1), QStringLiteral("13800000002"));

        // The late answer finds its row gone; the next pass polls the new number.
        platform.release();
        QVERIFY(QTest::qWaitFor(
            [&] {
                fixture.clock.advance(std::chrono::milliseconds(8000));
                return status(0) != fromGbk(waitingStatus(1));
            },
            kWaitMs));
        QCOMPARE(test::rowCount(list), 1);
        QCOMPARE(test::cellText(list, 0, 1), QStringLiteral("13800000002"));
        QVERIFY(status(0).startsWith(QStringLiteral("正在第")));
        QVERIFY(fixture.clipboard.text() != QStringLiteral("123456"));
        QCOMPARE(fixture.sound.played, 0);
    }
};

QTEST_MAIN(ReceiveListRaceTest)
#include "ReceiveListRace_qtest.moc"
