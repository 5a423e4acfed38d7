#include "receive/ui/ReceivePolling.h"

#include "gui/AppContext.h"
#include "gui/Clock.h"
#include "gui/GbkText.h"
#include "platform/gui/Sound.h"
#include "receive/ui/CodeClipboard.h"

namespace orvane {

ReceivePolling::ReceivePolling(AppContext& context, std::shared_ptr<ReceiveList> list,
                               std::function<PollSettings()> settings, PageMessages messages)
    : context_(context), list_(std::move(list)), settings_(std::move(settings)), messages_(std::move(messages)),
      timer_(context.clock().createTimer(this, [this] { tick(); })),
      codes_(std::make_unique<CodeClipboard>(context, this))
{
}

ReceivePolling::~ReceivePolling() = default;

void ReceivePolling::setPeriod(int periodMs)
{
    if (periodMs > 0) {
        timer_->start(periodMs);
    } else {
        timer_->stop();
    }
}

void ReceivePolling::stop()
{
    timer_->stop();
}

void ReceivePolling::tick()
{
    // A tick while the previous pass still runs starts nothing (the task's busy check).
    if (pass_.isRunning()) {
        return;
    }
    pass_.start([this, list = list_, settings = settings_()](TaskRun& run) {
        const PlatformClient& client = run.client();
        PollResult result = pollPass(client, *list, settings, [this, &run](const ReceivedCode& received) {
            run.post([this, received] { carryOut(received); });
        });
        // The pass lasts until its message box (if any) is closed: no tick starts another meanwhile.
        run.post([this, result = std::move(result), hold = run.hold()] { passEnded(result, hold); });
    });
}

void ReceivePolling::carryOut(const ReceivedCode& received)
{
    if (received.copy) {
        codes_->copy(fromGbk(received.code));
    }
    if (received.sound) {
        context_.sound().playNotification();
    }
    emit codeArrived(received.row);
}

void ReceivePolling::passEnded(const PollResult& result, const TaskHold& hold)
{
    if (result.timerPeriodMs) {
        setPeriod(*result.timerPeriodMs);
    }
    if (result.message) {
        messages_.show(*result.message, hold);
    }
}

} // namespace orvane
