// The worker pattern of the network commands: busy check, disabled controls and actions, ordered
// updates on the GUI thread, holds, the LoadingWindow rule, failures, the repeating mode on the
// clock, and what happens when the owner goes first.
#include "gui/BackgroundTask.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include "app/LoadingWindow.h"
#include "app/MainWindow.h"
#include "gui/SystemClock.h"
#include "support/gui/ClientFixture.h"
#include "support/gui/ManualClock.h"

#include <future>
#include <stdexcept>

using namespace orvane;
using orvane::test::ClientFixture;
using orvane::test::kWaitMs;

namespace {

using std::chrono::milliseconds;

// A command's page: a button, a menu entry and the command's task.
struct CommandPage : QWidget {
    QPushButton* button = new QPushButton(QStringLiteral("查询"), this);
    QAction* entry = new QAction(QStringLiteral("释放手机号"), this);
    BackgroundTask task{this};
};

// A worker that waits until the test lets it go (bounded, so a failing test cannot hang).
struct Gate {
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
    void wait() const { opened.wait_for(std::chrono::seconds(10)); }
};

bool finished(const BackgroundTask& task)
{
    return QTest::qWaitFor([&] { return task.state() == WorkerState::Finished; }, kWaitMs);
}

MainWindow* openFrame(ClientFixture& fixture)
{
    test::changeLogin(fixture.context, [&](LoginState& login) { login.account = "demo01"; });
    auto* window = new MainWindow(fixture.context);
    window->show();
    return window;
}

} // namespace

class BackgroundTaskTest : public QObject {
    Q_OBJECT

private slots:
    void aBusyCommandIgnoresFurtherStarts()
    {
        CommandPage page;
        QCOMPARE(page.task.state(), WorkerState::None);
        Gate gate;
        std::atomic<int> runs = 0;
        const auto work = [&](TaskRun&) {
            ++runs;
            gate.wait();
        };
        QVERIFY(page.task.start(work, {{page.button}}));
        QCOMPARE(page.task.state(), WorkerState::Running);
        QVERIFY(!page.button->isEnabled());
        QVERIFY(!page.task.start(work, {{page.button}}));

        gate.open.set_value();
        QVERIFY(finished(page.task));
        QVERIFY(page.button->isEnabled());
        QCOMPARE(runs.load(), 1);

        // After the end the next start runs again.
        QVERIFY(page.task.start(work, {{page.button}}));
        QVERIFY(finished(page.task));
        QCOMPARE(runs.load(), 2);
    }

    void updatesRunOnTheGuiThreadInOrder()
    {
        CommandPage page;
        std::vector<int> seen;
        bool allOnGuiThread = true;
        bool buttonWasDisabled = true;
        page.task.start(
            [&](TaskRun& run) {
                for (int step = 0; step < 200; ++step) {
                    run.post([&, step] {
                        allOnGuiThread = allOnGuiThread && QThread::currentThread() == qApp->thread();
                        buttonWasDisabled = buttonWasDisabled && !page.button->isEnabled();
                        seen.push_back(step);
                    });
                }
            },
            {{page.button}});
        QVERIFY(finished(page.task));
        QCOMPARE(seen.size(), std::size_t{200});
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        QVERIFY(allOnGuiThread);
        // Every update ran before the command's end enabled the button again.
        QVERIFY(buttonWasDisabled);
    }

    void aFollowUpMayStartTheCommandAgain()
    {
        CommandPage page;
        int runs = 0;
        bool endedBeforeFollowUp = true;
        std::function<void()> startOnce;
        startOnce = [&] {
            page.task.start([&](TaskRun& run) {
                run.then([&] {
                    endedBeforeFollowUp = endedBeforeFollowUp && page.task.state() == WorkerState::Finished;
                    if (++runs < 3) {
                        startOnce();
                    }
                });
            });
        };
        startOnce();
        QVERIFY(QTest::qWaitFor([&] { return runs == 3; }, kWaitMs));
        QVERIFY(finished(page.task));
        QVERIFY(endedBeforeFollowUp);
    }

    void aFailingWorkerIsReportedAndStillEndsTheCommand()
    {
        CommandPage page;
        QStringList reported;
        bool reportedBeforeTheEnd = false;
        TaskOptions options{{page.button}};
        options.onError = [&](const std::string& what) {
            reported << QString::fromStdString(what);
            reportedBeforeTheEnd = !page.button->isEnabled() && page.task.isRunning();
        };
        page.task.start([](TaskRun&) { throw std::runtime_error("request failed"); }, options);
        QVERIFY(finished(page.task));
        QVERIFY(page.button->isEnabled());
        QCOMPARE(reported, QStringList{"request failed"});
        QVERIFY(reportedBeforeTheEnd);

        // Without a handler the failure goes to stderr.
        QTest::ignoreMessage(QtWarningMsg, "orvane: a background command failed: disk full");
        page.task.start([](TaskRun&) { throw std::runtime_error("disk full"); });
        QVERIFY(finished(page.task));
    }

    void menuEntriesAreDisabledWhileTheCommandRuns()
    {
        CommandPage page;
        Gate gate;
        QVERIFY(page.task.start([&](TaskRun&) { gate.wait(); }, {{}, nullptr, {page.entry}}));
        QVERIFY(!page.entry->isEnabled());
        QVERIFY(page.button->isEnabled());
        gate.open.set_value();
        QVERIFY(finished(page.task));
        QVERIFY(page.entry->isEnabled());
    }

    void aHoldKeepsTheCommandRunningUntilItIsReleased()
    {
        CommandPage page;
        TaskHold kept;
        bool followedUp = false;
        page.task.start(
            [&](TaskRun& run) {
                run.post([&kept, hold = run.hold()] { kept = hold; });
                run.then([&] { followedUp = true; });
            },
            {{page.button}});
        QVERIFY(QTest::qWaitFor([&] { return kept.holds(); }, kWaitMs));
        // The work has returned, but the command still runs: its button stays disabled and a
        // second start is ignored.
        QTest::qWait(50);
        QCOMPARE(page.task.state(), WorkerState::Running);
        QVERIFY(!page.button->isEnabled());
        QVERIFY(!page.task.start([](TaskRun&) {}));
        QVERIFY(!followedUp);

        kept.release();
        QVERIFY(finished(page.task));
        QVERIFY(page.button->isEnabled());
        QVERIFY(followedUp);
    }

    void repeatingWorkRunsOncePerPeriodOfTheClock()
    {
        ManualClock clock;
        CommandPage page;
        std::atomic<int> passes = 0;
        QStringList shown;
        QStringList failures;
        TaskOptions options{{page.button}};
        options.onError = [&](const std::string& what) {
            failures << QString::fromStdString(what);
        };
        QVERIFY(page.task.startRepeating(
            [&](TaskRun& run) {
                const int pass = ++passes;
                run.post([&, pass] { shown << QString::number(pass); });
                if (pass == 2) {
                    throw std::runtime_error("one pass failed");
                }
            },
            milliseconds(20000), clock, options));
        QVERIFY(clock.waitForSleepers(1));
        QCOMPARE(passes.load(), 1);
        QVERIFY(!page.task.start([](TaskRun&) {}));

        clock.advance(milliseconds(19999));
        QTest::qWait(20);
        QCOMPARE(passes.load(), 1);
        clock.advance(milliseconds(1));
        QVERIFY(QTest::qWaitFor([&] { return passes == 2 && clock.sleepers() == 1; }, kWaitMs));
        // A failed pass does not end the repetition.
        clock.advance(milliseconds(20000));
        QVERIFY(QTest::qWaitFor([&] { return passes == 3 && clock.sleepers() == 1; }, kWaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(shown, (QStringList{"1", "2", "3"}), kWaitMs);
        QCOMPARE(failures, QStringList{"one pass failed"});
        QCOMPARE(page.task.state(), WorkerState::Running);
        QVERIFY(!page.button->isEnabled());

        // A stop ends the sleep at once and the command ends as usual.
        page.task.stop();
        QVERIFY(finished(page.task));
        QVERIFY(page.button->isEnabled());
        QCOMPARE(passes.load(), 3);
    }

    void destroyingTheTaskEndsAWaitOnItsStopTokenAtOnce_data()
    {
        QTest::addColumn<bool>("repeating");
        QTest::newRow("a pause inside the work") << false;
        QTest::newRow("the sleep between two passes") << true;
    }

    void destroyingTheTaskEndsAWaitOnItsStopTokenAtOnce()
    {
        QFETCH(bool, repeating);
        // Real time: without the stop the page would take a minute to go, and the waits would
        // report that their time had passed.
        SystemClock clock;
        std::atomic<int> waits = 0;
        std::atomic<int> stoppedWaits = 0;
        std::promise<void> waiting;
        auto page = std::make_unique<CommandPage>();
        if (repeating) {
            page->task.startRepeating([&](TaskRun&) { waiting.set_value(); }, milliseconds(60000), clock);
        } else {
            page->task.start([&](TaskRun& run) {
                waiting.set_value();
                ++waits;
                stoppedWaits += clock.sleepFor(milliseconds(60000), run.stopToken()) ? 0 : 1;
                // Work after the wait sees the stop too.
                stoppedWaits += run.stopRequested() ? 1 : 0;
            });
        }
        waiting.get_future().wait();
        page.reset();
        if (!repeating) {
            QVERIFY(QTest::qWaitFor([&] { return stoppedWaits.load() == 2; }, kWaitMs));
            QCOMPARE(waits.load(), 1);
        }
    }

    void destroyingTheOwnerDoesNotWaitForItsWorker()
    {
        auto page = std::make_unique<CommandPage>();
        Gate gate;
        std::atomic<bool> stopSeen = false;
        std::atomic<bool> returned = false;
        bool updated = false;
        std::promise<void> started;
        page->task.start([&](TaskRun& run) {
            started.set_value();
            gate.wait(); // a transfer that does not look at the stop
            stopSeen = run.stopRequested();
            run.post([&] { updated = true; });
            returned = true;
        });
        started.get_future().wait();
        page.reset();
        // The owner is gone while its worker is still held.
        QVERIFY(!returned);
        gate.open.set_value();
        QVERIFY(QTest::qWaitFor([&] { return returned.load(); }, kWaitMs));
        QTest::qWait(0);
        QVERIFY(stopSeen);
        QVERIFY(!updated);
    }

    void aLastingCommandOutlivesItsOwnerAndReportsToTheLongerLivedObject()
    {
        QWidget frame;
        auto* window = new CommandPage;
        window->setParent(&frame, Qt::Window);
        Gate gate;
        std::atomic<bool> stopSeen = true;
        const QPointer<QWidget> guard = window;
        bool windowOpen = true;
        bool reported = false;
        std::promise<void> started;
        window->task.start(
            [&](TaskRun& run) {
                started.set_value();
                gate.wait();
                stopSeen = run.stopRequested() || run.client().stopToken().stop_requested();
                run.post([&] {
                    reported = true;
                    windowOpen = !guard.isNull();
                });
            },
            {.controls = {window->button}, .lastsWith = &frame});
        started.get_future().wait();
        delete window;
        gate.open.set_value();
        QVERIFY(QTest::qWaitFor([&] { return reported; }, kWaitMs));
        QVERIFY(!stopSeen);
        QVERIFY(!windowOpen);
    }

    void updatesForAGoneOwnerAreDropped()
    {
        auto* page = new CommandPage;
        bool updated = false;
        std::promise<void> posted;
        page->task.start([&](TaskRun& run) {
            run.post([&] { updated = true; });
            posted.set_value();
        });
        posted.get_future().wait();
        delete page; // drops what the worker left queued
        QTest::qWait(0);
        QVERIFY(!updated);
    }

    void firstCommandToEndClosesTheLoadingWindow()
    {
        ClientFixture fixture(builtInPlatformConfig());
        MainWindow* frame = openFrame(fixture);
        CommandPage first;
        CommandPage second;
        Gate firstGate;
        Gate secondGate;
        first.task.start([&](TaskRun&) { firstGate.wait(); }, {{first.button}, frame});
        second.task.start([&](TaskRun&) { secondGate.wait(); }, {{second.button}, frame});
        QPointer<LoadingWindow> loading = frame->loadingWindow();
        QVERIFY(loading && loading->isVisible());

        firstGate.open.set_value();
        QVERIFY(finished(first.task));
        QVERIFY(!loading || !loading->isVisible());
        QCOMPARE(second.task.state(), WorkerState::Running);
        QVERIFY(!second.button->isEnabled());

        secondGate.open.set_value();
        QVERIFY(finished(second.task));
        QVERIFY(frame->loadingWindow() == nullptr);
        QVERIFY(second.button->isEnabled());
    }
};

QTEST_MAIN(BackgroundTaskTest)
#include "BackgroundTask_qtest.moc"
