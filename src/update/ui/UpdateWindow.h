#pragma once
// "自动更新": downloads the newer client on a worker thread, shows its progress and speed, and
// installs and hands over to it when the download is complete. The client then ends. A download
// that fails is reported with the choice of trying again or quitting.
#include <QWidget>

#include "gui/BackgroundTask.h"
#include "gui/Clock.h"
#include "gui/PageMessages.h"
#include "update/ClientUpdate.h"

#include <cstdint>
#include <memory>

namespace Ui {
class UpdateWindow;
}

namespace orvane {

class MessageService;

class UpdateWindow : public QWidget {
    Q_OBJECT

public:
    // The download starts at once. A version text that cannot name a file ends the client
    // without a download, as a failed installation does.
    UpdateWindow(MessageService& messages, Clock& clock, UpdateOffer offer, UpdateTrust trust,
                 ProcessControl process, QWidget* parent = nullptr);
    // Cancels a running download and waits for its worker.
    ~UpdateWindow() override;

public slots:
    // The 500 ms tick of 时钟: progress bar and speed label from the download's state.
    void refreshProgress();

signals:
    // The download failed and its partial file is gone; the user is asked whether to try again.
    void downloadFailed();
    // Just before the client ends.
    void updateFinished(orvane::UpdateOutcome outcome);

private:
    void startDownload();
    void runWorker(ClientUpdate& update, TaskRun& run);
    void downloadEnded();
    void finish(UpdateOutcome outcome);

    std::unique_ptr<Ui::UpdateWindow> ui_;
    PageMessages messages_;
    std::shared_ptr<ClientUpdate> update_; // shared with the worker, which may outlive the window
    std::int64_t totalSize_ = 0;           // set by the total-size notification; 0 until then
    std::unique_ptr<Timer> clock_;         // 时钟
    BackgroundTask worker_{this};          // last: stopped when the window goes
};

} // namespace orvane
