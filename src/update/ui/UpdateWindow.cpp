#include "update/ui/UpdateWindow.h"

#include "gui/GbkText.h"
#include "gui/PageMessages.h"
#include "update/ProgressText.h"

#include "ui_UpdateWindow.h"

#include <stop_token>

namespace orvane {

namespace {
constexpr int kClockMilliseconds = 500;
}

UpdateWindow::UpdateWindow(MessageService& messages, Clock& clock, UpdateOffer offer, UpdateTrust trust,
                           ProcessControl process, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::UpdateWindow>()), messages_(messages, this),
      update_(std::make_shared<ClientUpdate>(std::move(offer), std::move(trust), std::move(process)))
{
    ui_->setupUi(this);
    clock_ = clock.createTimer(this, [this] { refreshProgress(); });
    clock_->start(kClockMilliseconds);
    startDownload();
}

void UpdateWindow::startDownload()
{
    totalSize_ = 0;
    worker_.start([this, update = update_](TaskRun& run) { runWorker(*update, run); });
}

UpdateWindow::~UpdateWindow() = default;

void UpdateWindow::refreshProgress()
{
    const DownloadProgress progress = update_->progress();
    ui_->进度条1->setValue(progressPercent(progress.receivedBytes, totalSize_));
    ui_->标签3->setText(fromGbk(speedText(progress.bytesPerSecond)));
}

// Worker thread: everything it reports reaches the window as posted updates.
void UpdateWindow::runWorker(ClientUpdate& update, TaskRun& run)
{
    if (!update.versionAccepted()) {
        run.post([this] { finish(UpdateOutcome::VersionRefused); });
        return;
    }
    // Closing the window stops the task, which cancels the download.
    const std::stop_callback cancel(run.stopToken(), [&update] { update.cancel(); });
    const bool downloaded =
        update.download([this, &run](std::int64_t size) { run.post([this, size] { totalSize_ = size; }); });
    if (!downloaded) {
        // Once this command has ended, so that trying again can start it anew.
        run.then([this] { downloadEnded(); });
        return;
    }
    const UpdateOutcome outcome = update.install();
    run.post([this, outcome] { finish(outcome); });
}

void UpdateWindow::downloadEnded()
{
    refreshProgress();
    emit downloadFailed();
    messages_.confirm(QStringLiteral("新版本下载失败。\n点击“确定”重新下载，点击“取消”退出。"),
                      [this](bool retry) {
                          if (retry) {
                              startDownload();
                          } else {
                              update_->end();
                          }
                      });
}

void UpdateWindow::finish(UpdateOutcome outcome)
{
    refreshProgress();
    emit updateFinished(outcome);
    update_->end();
}

} // namespace orvane
