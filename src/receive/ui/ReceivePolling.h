#pragma once
// The polling timer of the receive list ("获取验证码时钟"). Each tick starts one polling pass on a
// worker, unless the previous pass still runs; the pass changes the list by row id. Each code is
// copied (and its sound played) on the GUI thread as its message arrives; the pass's message and
// new timer period when it ends.
#include <QObject>

#include "gui/BackgroundTask.h"
#include "gui/PageMessages.h"
#include "receive/Polling.h"

#include <functional>
#include <memory>

namespace orvane {

class AppContext;
class CodeClipboard;
class ReceiveList;
class Timer;

class ReceivePolling final : public QObject {
    Q_OBJECT
public:
    // settings: the preferences as the controls show them when a tick falls.
    ReceivePolling(AppContext& context, std::shared_ptr<ReceiveList> list,
                   std::function<PollSettings()> settings, PageMessages messages);
    ~ReceivePolling() override;

    // Runs the timer with this period in milliseconds; 0 (or less) stops it.
    void setPeriod(int periodMs);
    void stop();
    // Whether a pass is running; it counts as running until everything it reported is carried out
    // and its message box, if it showed one, is closed.
    bool passRunning() const { return pass_.isRunning(); }

signals:
    // A row turned "成功" in a pass (emitted on the GUI thread, once per row).
    void codeArrived(quint64 row);

private:
    void tick();
    // A message's code to the clipboard and its sound, as soon as its row shows it.
    void carryOut(const ReceivedCode& received);
    void passEnded(const PollResult& result, const TaskHold& hold);

    AppContext& context_;
    std::shared_ptr<ReceiveList> list_; // shared with the pass, which may outlive the page
    std::function<PollSettings()> settings_;
    PageMessages messages_;
    std::unique_ptr<Timer> timer_;
    std::unique_ptr<CodeClipboard> codes_;
    BackgroundTask pass_{this, context_}; // last: stopped when its owner goes
};

} // namespace orvane
