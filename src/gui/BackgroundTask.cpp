#include "gui/BackgroundTask.h"

#include <QAction>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <QtGlobal>

#include "gui/AppContext.h"
#include "gui/Clock.h"
#include "gui/PageHost.h"

#include <atomic>
#include <exception>
#include <thread>

namespace orvane {

// One started command: what its end restores, its stop request and its finished flag.
struct detail::TaskState {
    QPointer<QObject> owner; // where updates run: the task's owner, or lastsWith
    bool lasting = false;
    std::stop_source stop;
    PlatformClient client; // bound to stop
    std::atomic<bool> finished = false;
    QList<QPointer<QWidget>> controls;
    QList<QPointer<QAction>> actions;
    LoadingSwitch* loading = nullptr;
    QPointer<QWidget> busyWindow; // a lasting command's window, its caption marked while it runs
    QString caption;
    std::function<void(const std::string&)> onError;
    // Written by the work; read by the end, which the release of the last ticket orders after it.
    std::function<void()> next;
};

namespace {

// The end of the command on the GUI thread, after every update posted before it.
void endCommand(detail::TaskState& state)
{
    for (const QPointer<QWidget>& control : state.controls) {
        if (control) {
            control->setEnabled(true);
        }
    }
    for (const QPointer<QAction>& action : state.actions) {
        if (action) {
            action->setEnabled(true);
        }
    }
    if (state.loading != nullptr) {
        state.loading->setLoading(false);
    }
    if (state.busyWindow) {
        state.busyWindow->setWindowTitle(state.caption);
    }
    state.finished = true;
    if (state.next) {
        state.next();
    }
}

// Runs step on the GUI thread, then whether the owner still lives. The owner may be destroyed on
// the GUI thread at any moment, so a worker never looks at it: the event goes to the application
// object, and the owner is looked at there.
void taskStepOnGuiThread(const std::shared_ptr<detail::TaskState>& state,
                         std::function<void(bool ownerLives)> step)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        state->finished = true; // the process is ending: nothing is left to update
        return;
    }
    QMetaObject::invokeMethod(
        application, [state, step = std::move(step)] { step(!state->owner.isNull()); }, Qt::QueuedConnection);
}

// Held by the work while it runs and by every TaskHold; the last one to go ends the command. The
// busy flag is cleared on the GUI thread too, so a new start never overtakes the work's updates.
struct EndTicket {
    explicit EndTicket(std::shared_ptr<detail::TaskState> started) : state(std::move(started)) {}
    EndTicket(const EndTicket&) = delete;
    EndTicket& operator=(const EndTicket&) = delete;
    ~EndTicket()
    {
        taskStepOnGuiThread(state, [state = state](bool ownerLives) {
            if (ownerLives) {
                endCommand(*state);
            } else {
                state->finished = true; // ended after the owner went: nothing left to restore
            }
        });
    }

    std::shared_ptr<detail::TaskState> state;
};

} // namespace

TaskRun::TaskRun(std::shared_ptr<detail::TaskState> state, std::shared_ptr<const void> ticket)
    : state_(std::move(state)), ticket_(std::move(ticket))
{
}

void TaskRun::post(std::function<void()> update) const
{
    taskStepOnGuiThread(state_, [update = std::move(update)](bool ownerLives) {
        if (ownerLives) {
            update();
        }
    });
}

void TaskRun::then(std::function<void()> next)
{
    state_->next = std::move(next);
}

TaskHold TaskRun::hold() const
{
    return TaskHold(ticket_);
}

std::stop_token TaskRun::stopToken() const
{
    return state_->stop.get_token();
}

const PlatformClient& TaskRun::client() const
{
    return state_->client;
}

BackgroundTask::BackgroundTask(QObject* owner) : owner_(owner) {}

BackgroundTask::BackgroundTask(QObject* owner, const AppContext& context) : owner_(owner), context_(&context)
{
}

BackgroundTask::~BackgroundTask()
{
    if (run_ && !run_->lasting) {
        stop();
    }
    // The worker holds its own state and ends by itself; with the owner gone its updates go too.
}

WorkerState BackgroundTask::state() const
{
    if (!run_) {
        return WorkerState::None;
    }
    return run_->finished ? WorkerState::Finished : WorkerState::Running;
}

void BackgroundTask::stop()
{
    if (run_) {
        run_->stop.request_stop();
    }
}

void BackgroundTask::runGuarded(const Work& work, TaskRun& run)
{
    std::string failure;
    try {
        work(run);
        return;
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "unknown exception";
    }
    run.post([state = run.state_, failure] {
        if (state->onError) {
            state->onError(failure);
        } else {
            qWarning("orvane: a background command failed: %s", failure.c_str());
        }
    });
}

bool BackgroundTask::start(Work work, Options options)
{
    return launch([work = std::move(work)](TaskRun& run) { runGuarded(work, run); }, std::move(options));
}

bool BackgroundTask::startRepeating(Work work, std::chrono::milliseconds period, Clock& clock,
                                    Options options)
{
    return launch(
        [work = std::move(work), period, &clock](TaskRun& run) {
            do {
                runGuarded(work, run);
                // A stopped task's owner, and the clock with it, may be gone already.
            } while (!run.stopRequested() && clock.sleepFor(period, run.stopToken()));
        },
        std::move(options));
}

bool BackgroundTask::launch(Work body, Options options)
{
    if (state() == WorkerState::Running) {
        return false;
    }
    auto started = std::make_shared<detail::TaskState>();
    started->lasting = options.lastsWith != nullptr;
    started->owner = started->lasting ? options.lastsWith : owner_;
    started->client =
        (context_ != nullptr ? context_->client() : PlatformClient()).withStop(started->stop.get_token());
    started->loading = options.loading;
    started->onError = std::move(options.onError);
    if (started->loading != nullptr) {
        started->loading->setLoading(true);
    }
    for (QWidget* control : options.controls) {
        control->setEnabled(false);
        started->controls.append(control);
    }
    for (QAction* action : options.actions) {
        action->setEnabled(false);
        started->actions.append(action);
    }
    // A window may close while its lasting command runs: its caption says that it still works.
    if (auto* window = qobject_cast<QWidget*>(owner_);
        started->lasting && window != nullptr && window->isWindow()) {
        started->busyWindow = window;
        started->caption = window->windowTitle();
        window->setWindowTitle(started->caption + QStringLiteral("（正在处理，请稍候…）"));
    }
    run_ = started;
    std::thread([started, body = std::move(body)] {
        TaskRun run(started, std::make_shared<const EndTicket>(started));
        body(run);
        // run and its ticket go here: the command ends once every hold is gone too.
    }).detach();
    return true;
}

} // namespace orvane
