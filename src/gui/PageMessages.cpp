#include "gui/PageMessages.h"

#include "gui/GbkText.h"
#include "gui/MessageService.h"

namespace orvane {

namespace {

// Lets the hold go as soon as the box is closed.
MessageService::AnswerHandler releasing(TaskHold hold)
{
    if (!hold.holds()) {
        return {};
    }
    return [hold](MessageAnswer) mutable {
        hold.release();
    };
}

} // namespace

void PageMessages::say(const QString& text, TaskHold hold) const
{
    service_.say(parent_, text, releasing(std::move(hold)));
}

void PageMessages::inform(const QString& text, TaskHold hold) const
{
    service_.inform(parent_, text, releasing(std::move(hold)));
}

void PageMessages::show(const UserMessage& message, TaskHold hold) const
{
    service_.open(parent_, fromGbk(message.text), message.icon, MessageButtons::Ok,
                  releasing(std::move(hold)));
}

void PageMessages::confirm(const QString& text, std::function<void(bool accepted)> onAnswer,
                           TaskHold hold) const
{
    service_.open(parent_, text, MessageIcon::None, MessageButtons::OkCancel,
                  [onAnswer = std::move(onAnswer), hold](MessageAnswer answer) mutable {
                      onAnswer(answer == MessageAnswer::Ok);
                      hold.release();
                  });
}

} // namespace orvane
