#pragma once
// The worker pattern of every network command: one worker and one lock per command. A command
// started while its worker still runs is ignored; otherwise its controls are disabled, the
// LoadingWindow optionally shown, and a worker thread runs the request. The worker hands every
// control update to the GUI thread through TaskRun::post, in order; at its end the controls are
// enabled again and the LoadingWindow closed.
#include <QList>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace orvane {

class LoadingSwitch;

// 0: no worker yet, 1: the last worker has finished, 2: it is still running.
enum class WorkerState { None = 0, Finished = 1, Running = 2 };

// Given to the worker function; valid while it runs.
class TaskRun {
public:
    explicit TaskRun(QObject* owner) : owner_(owner) {}
    // Runs update on the GUI thread after every update posted before it. Updates still queued when
    // the owner is destroyed are dropped.
    void post(std::function<void()> update) const;
    // Runs next on the GUI thread once the command has ended (controls enabled, LoadingWindow
    // closed, state Finished), for a follow-up that may start the command again.
    void then(std::function<void()> next) { next_ = std::move(next); }

private:
    friend class BackgroundTask;
    QObject* owner_;
    std::function<void()> next_;
};

// What a command disables while its worker runs, and whether it shows the LoadingWindow.
struct TaskOptions {
    QList<QWidget*> controls;         // disabled while the worker runs
    LoadingSwitch* loading = nullptr; // when set, the LoadingWindow is shown while it runs
};

class BackgroundTask {
public:
    using Options = TaskOptions;
    using Work = std::function<void(TaskRun&)>;

    // owner: the window or page whose controls the worker updates. Make the task a member of its
    // owner, so that the owner outlives the worker.
    explicit BackgroundTask(QObject* owner);
    // Waits for a running worker to end.
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    WorkerState state() const;
    bool isRunning() const { return state() == WorkerState::Running; }

    // GUI thread. Starts work on a new worker thread and returns true, or returns false at once,
    // doing nothing, while the previous worker still runs. The work reads no controls: the
    // command reads its inputs before and captures them.
    bool start(Work work, Options options = {});

private:
    struct Run;

    QObject* owner_;
    std::thread thread_;
    std::shared_ptr<Run> run_; // the last worker started
};

} // namespace orvane
