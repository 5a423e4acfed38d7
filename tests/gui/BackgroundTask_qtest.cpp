// The worker pattern of the network commands: busy check, disabled controls, ordered updates on
// the GUI thread, the LoadingWindow rule, and what happens when the owner goes first.
#include "app/LoadingWindow.h"
#include "app/MainWindow.h"
#include "app/ShellFixture.h"
#include "gui/BackgroundTask.h"

#include <QPushButton>
#include <QTest>
#include <QThread>

#include <future>
#include <stdexcept>

using namespace orvane;
using orvane::test::ShellFixture;

namespace {

constexpr int kWaitMs = 10000;

// A command's page: a button and the command's task.
struct CommandPage : QWidget {
    QPushButton* button = new QPushButton(QStringLiteral("查询"), this);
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

MainWindow* openFrame(ShellFixture& fixture)
{
    fixture.context.login.account = "demo01";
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

    void aFailingWorkerStillEndsTheCommand()
    {
        CommandPage page;
        page.task.start([](TaskRun&) { throw std::runtime_error("request failed"); }, {{page.button}});
        QVERIFY(finished(page.task));
        QVERIFY(page.button->isEnabled());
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
        delete page; // waits for the worker, drops what it left queued
        QTest::qWait(0);
        QVERIFY(!updated);
    }

    void firstCommandToEndClosesTheLoadingWindow()
    {
        ShellFixture fixture(builtInPlatformConfig());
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
