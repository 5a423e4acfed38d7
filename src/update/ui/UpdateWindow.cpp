#include "update/ui/UpdateWindow.h"

#include "api/Text.h"
#include "ui_UpdateWindow.h"
#include "update/ProgressText.h"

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

    if (!update_.versionAccepted()) {
        QMetaObject::invokeMethod(
            this, [this] { finish(UpdateOutcome::VersionRefused); }, Qt::QueuedConnection);
        return;
    }
    worker_ = std::thread([this] { runWorker(); });
}

UpdateWindow::~UpdateWindow()
{
    update_.cancel();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void UpdateWindow::refreshProgress()
{
    const DownloadProgress progress = update_.progress();
    ui_->进度条1->setValue(progressPercent(progress.receivedBytes, totalSize_));
    ui_->标签3->setText(QString::fromStdString(gbkToUtf8(speedText(progress.bytesPerSecond))));
}

// Worker thread: everything it reports reaches the window as queued calls on the GUI thread.
void UpdateWindow::runWorker()
{
    const bool downloaded = update_.download([this](std::int64_t size) {
        QMetaObject::invokeMethod(
            this, [this, size] { totalSize_ = size; }, Qt::QueuedConnection);
    });
    if (!downloaded) {
        QMetaObject::invokeMethod(
            this, [this] { emit downloadFailed(); }, Qt::QueuedConnection);
        return;
    }
    const UpdateOutcome outcome = update_.install();
    QMetaObject::invokeMethod(
        this, [this, outcome] { finish(outcome); }, Qt::QueuedConnection);
}

void UpdateWindow::finish(UpdateOutcome outcome)
{
    refreshProgress();
    emit updateFinished(static_cast<int>(outcome));
    update_.end();
}

} // namespace orvane
