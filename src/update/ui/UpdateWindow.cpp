#include "update/ui/UpdateWindow.h"

#include "text/Text.h"
#include "update/ProgressText.h"

#include "ui_UpdateWindow.h"

#include <stop_token>

namespace orvane {

namespace {
constexpr int kClockMilliseconds = 500;
}

UpdateWindow::UpdateWindow(UpdateOffer offer, UpdateTrust trust, ProcessControl process, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::UpdateWindow>()),
      update_(std::move(offer), std::move(trust), std::move(process))
{
    ui_->setupUi(this);
    connect(&clock_, &QTimer::timeout, this, &UpdateWindow::refreshProgress);
    clock_.start(kClockMilliseconds);
    worker_.start([this](TaskRun& run) { runWorker(run); });
}

UpdateWindow::~UpdateWindow() = default;

void UpdateWindow::refreshProgress()
{
    const DownloadProgress progress = update_.progress();
    ui_->进度条1->setValue(progressPercent(progress.receivedBytes, totalSize_));
    ui_->标签3->setText(QString::fromStdString(gbkToUtf8(speedText(progress.bytesPerSecond))));
}

// Worker thread: everything it reports reaches the window as posted updates.
void UpdateWindow::runWorker(TaskRun& run)
{
    if (!update_.versionAccepted()) {
        run.post([this] { finish(UpdateOutcome::VersionRefused); });
        return;
    }
    // Closing the window stops the task, which cancels the download.
    const std::stop_callback cancel(run.stopToken(), [this] { update_.cancel(); });
    const bool downloaded =
        update_.download([this, &run](std::int64_t size) { run.post([this, size] { totalSize_ = size; }); });
    if (!downloaded) {
        run.post([this] { emit downloadFailed(); });
        return;
    }
    const UpdateOutcome outcome = update_.install();
    run.post([this, outcome] { finish(outcome); });
}

void UpdateWindow::finish(UpdateOutcome outcome)
{
    refreshProgress();
    emit updateFinished(static_cast<int>(outcome));
    update_.end();
}

} // namespace orvane
