#include "gui/BackgroundTask.h"

#include "gui/PageHost.h"

#include <QMetaObject>

namespace orvane {

void TaskRun::post(std::function<void()> update) const
{
    QMetaObject::invokeMethod(owner_, std::move(update), Qt::QueuedConnection);
}

// One started worker: its finished flag and the command's lock, created for this worker.
struct BackgroundTask::Run {
    std::atomic<bool> finished = false;
    std::mutex lock;
};

BackgroundTask::BackgroundTask(QObject* owner) : owner_(owner) {}

BackgroundTask::~BackgroundTask()
{
    if (thread_.joinable()) {
        thread_.join();
    }
}

WorkerState BackgroundTask::state() const
{
    if (!run_) {
        return WorkerState::None;
    }
    return run_->finished ? WorkerState::Finished : WorkerState::Running;
}

bool BackgroundTask::start(Work work, Options options)
{
    if (state() == WorkerState::Running) {
        return false;
    }
    if (thread_.joinable()) {
        thread_.join(); // the previous worker has finished; only its thread object is left
    }
    if (options.loading != nullptr) {
        options.loading->setLoading(true);
    }
    QList<QPointer<QWidget>> controls;
    for (QWidget* control : options.controls) {
        control->setEnabled(false);
        controls.append(control);
    }

    auto run = std::make_shared<Run>();
    run_ = run;
    LoadingSwitch* loading = options.loading;
    thread_ = std::thread([owner = owner_, run, work = std::move(work), controls, loading] {
        TaskRun taskRun(owner);
        {
            std::lock_guard guard(run->lock);
            try {
                work(taskRun);
            } catch (...) {
                // A failed command ends like one whose request failed: its controls come back.
            }
        }
        // The end of the command, after every update the work posted. The busy flag is cleared
        // on the GUI thread too, so a new start never overtakes these updates.
        taskRun.post([run, controls, loading, next = std::move(taskRun.next_)] {
            for (const QPointer<QWidget>& control : controls) {
                if (control) {
                    control->setEnabled(true);
                }
            }
            if (loading != nullptr) {
                loading->setLoading(false);
            }
            run->finished = true;
            if (next) {
                next();
            }
        });
    });
    return true;
}

} // namespace orvane
