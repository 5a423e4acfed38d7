#pragma once
// The worker pattern of every network command, and the only way the client runs work off the GUI
// thread. One task per command: a start while the command still runs is ignored; otherwise its
// controls and actions are disabled, the LoadingWindow optionally shown, and a worker thread runs
// the work. The work sends its requests through TaskRun::client(), the account's client bound to
// the command's stop, so that ending the command ends its transfers. The worker hands every control update to
// the GUI thread through TaskRun::post, in order; when the work has returned and every TaskHold it handed out
// is gone, the command ends on the GUI thread: controls and actions enabled, LoadingWindow closed, state
// Finished, then the TaskRun::then follow-up.
//
// One command never runs twice at once because of the busy check, so a command has no lock of its
// own. Data that workers of different commands share guards itself: the receive list
// (ReceiveList) and the favourite ids (FavouriteSet) take their own lock on every call, so a
// worker may read and change them directly, applying changes by row id, never by an index it
// read earlier; the list's table refreshes itself on the GUI thread after each change. Anything
// else a worker needs (account, settings, control values) it takes as a copy when the command
// starts; widgets and the AppContext are touched only by posted updates (clock.sleepFor aside).
//
// The GUI thread never waits for a worker: when the owner goes, the task requests a stop and
// leaves the worker to end on its own (a transfer ends within a tenth of a second, and the end of
// the process cancels every transfer); what it posts afterwards is dropped. A work therefore
// touches nothing of its owner but through posted updates: it captures copies, and shared models
// by shared ownership.
//
// A command that changes money, the account or the platform's state is lasting
// (TaskOptions::lastsWith): its owner's end does not stop it, and its updates run as long as the
// longer-lived object it names lives, so that the outcome still reaches the user and the client's
// state. Such an update checks for itself whether its window is still open (a QPointer).
//
// Message boxes shown for a worker's result never block (PageMessages): the update that
// opens one captures run.hold() and gives it to the box, so the command counts as running until
// the box is closed. A timer that starts the command therefore starts nothing while the box is up:
//
//     task_.start([this](TaskRun& run) {
//         const Outcome outcome = request(run.client());
//         run.post([this, outcome, hold = run.hold()] { messages_.show(outcome.message, hold); });
//     });
#include <QList>

#include "gui/TaskHold.h"
#include "protocol/PlatformClient.h"

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

class QAction;
class QObject;
class QWidget;

namespace orvane {

class AppContext;
class Clock;
class LoadingSwitch;

namespace detail {
struct TaskState; // one started command, shared by the task, its worker and its holds
}

// 0: no worker yet, 1: the last command has ended, 2: it is still running.
enum class WorkerState { None = 0, Finished = 1, Running = 2 };

// Given to the work; valid while it runs.
class TaskRun {
public:
    TaskRun(const TaskRun&) = delete;
    TaskRun& operator=(const TaskRun&) = delete;

    // Runs update on the GUI thread after every update posted before it; this is also how a work
    // reports progress. Updates still queued when the owner is destroyed are dropped.
    void post(std::function<void()> update) const;
    // Runs next on the GUI thread once the command has ended (controls enabled, LoadingWindow
    // closed, state Finished), for a follow-up that may start the command again. next must not
    // keep a hold of its own command.
    void then(std::function<void()> next);
    // The command stays running until this hold and all its copies are gone, even after the work
    // has returned: give it to the message box a posted update opens.
    TaskHold hold() const;
    // Requested when the task is stopped or destroyed; pass it to every wait (Clock::sleepFor) so
    // that the wait ends at once then.
    std::stop_token stopToken() const;
    bool stopRequested() const { return stopToken().stop_requested(); }
    // The account's request client as it was when the command started (a default one for a task
    // made without the context), bound to the stop token: its requests end at once, as transport
    // failures, when the task is stopped or its owner goes.
    const PlatformClient& client() const;

private:
    friend class BackgroundTask;
    TaskRun(std::shared_ptr<detail::TaskState> state, std::shared_ptr<const void> ticket);
    std::shared_ptr<detail::TaskState> state_;
    std::shared_ptr<const void> ticket_; // the work's own hold, dropped when it returns
};

// What a command disables while it runs, whether it shows the LoadingWindow, and who hears of a
// failure.
struct TaskOptions {
    QList<QWidget*> controls;         // disabled while the command runs
    LoadingSwitch* loading = nullptr; // when set, the LoadingWindow is shown while it runs
    QList<QAction*> actions;          // menu and toolbar entries, disabled while the command runs
    // An exception escaping the work: its what() text (GBK or UTF-8 as thrown), on the GUI thread
    // before the command ends. Unset: it is written to stderr through qWarning. Either way the
    // command ends like one whose request failed.
    std::function<void(const std::string& what)> onError;
    // Makes the command lasting: it is not stopped when its owner goes, and its updates and its
    // end run as long as this object lives (the window's parent, the main window). An owner that
    // is a window shows "（正在处理，请稍候…）" after its caption while the command runs.
    QObject* lastsWith = nullptr;
};

class BackgroundTask {
public:
    using Options = TaskOptions;
    using Work = std::function<void(TaskRun&)>;

    // owner: the window or page whose controls the worker updates. Make the task the last member
    // of its owner, so that the owner outlives the worker.
    explicit BackgroundTask(QObject* owner);
    // The same, with the context whose client() every start hands to its work.
    BackgroundTask(QObject* owner, const AppContext& context);
    // Requests a stop of a running command that is not lasting and returns without waiting for
    // its worker. What it posts to the owner from now on is dropped.
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    WorkerState state() const;
    bool isRunning() const { return state() == WorkerState::Running; }

    // GUI thread. Starts work on a new worker thread and returns true, or returns false at once,
    // doing nothing, while the command still runs. The work reads no controls: the command reads
    // its inputs before and captures them.
    bool start(Work work, Options options = {});
    // GUI thread. The same, but the worker runs the work again and again, sleeping period on the
    // clock between two passes, until the task is stopped or destroyed. An exception ends only
    // its pass: it is reported and the next pass follows.
    bool startRepeating(Work work, std::chrono::milliseconds period, Clock& clock, Options options = {});
    // GUI thread. Requests a stop of the running command: a repeating command ends after its
    // current pass, waits on the stop token end at once. The command still ends as usual.
    void stop();

private:
    bool launch(Work body, Options options);
    // Runs the work, reporting an exception that escapes it.
    static void runGuarded(const Work& work, TaskRun& run);

    QObject* owner_;
    const AppContext* context_ = nullptr;
    std::shared_ptr<detail::TaskState> run_; // the last command started
};

} // namespace orvane
