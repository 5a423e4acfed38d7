#include "gui/PageMessages.h"

#include "gui/GbkText.h"
#include "gui/MessageService.h"

namespace orvane {

PageMessages PageMessages::over(QWidget* parent) const
{
    PageMessages moved(service_, parent);
    moved.title_ = title_;
    return moved;
}

PageMessages PageMessages::orElseOver(QWidget* holder) const
{
    PageMessages lasting = *this;
    lasting.holder_ = holder;
    return lasting;
}

PageMessages PageMessages::titled(const QString& title) const
{
    PageMessages captioned = *this;
    captioned.title_ = title;
    return captioned;
}

QWidget* PageMessages::shownOver() const
{
    return parent_ ? parent_.data() : holder_.data();
}

void PageMessages::open(const QString& text, MessageIcon icon, OnClosed onClosed, TaskHold hold) const
{
    MessageService::AnswerHandler handler;
    if (onClosed || hold.holds()) {
        // The hold goes once the box is closed, after what its closing does.
        handler = [onClosed = std::move(onClosed), hold = std::move(hold)](MessageAnswer) mutable {
            if (onClosed) {
                onClosed();
            }
            hold.release();
        };
    }
    service_.open(shownOver(), text, icon, MessageButtons::Ok, std::move(handler), title_);
}

void PageMessages::ask(const QString& text, MessageButtons buttons, OnAnswer onAnswer, TaskHold hold) const
{
    service_.open(
        shownOver(), text, MessageIcon::None, buttons,
        [onAnswer = std::move(onAnswer), hold = std::move(hold)](MessageAnswer answer) mutable {
            onAnswer(answer == MessageAnswer::Ok || answer == MessageAnswer::Yes);
            hold.release();
        },
        title_);
}

void PageMessages::say(const QString& text, TaskHold hold) const
{
    open(text, MessageIcon::None, {}, std::move(hold));
}

void PageMessages::say(const QString& text, OnClosed onClosed, TaskHold hold) const
{
    open(text, MessageIcon::None, std::move(onClosed), std::move(hold));
}

void PageMessages::inform(const QString& text, TaskHold hold) const
{
    open(text, MessageIcon::Information, {}, std::move(hold));
}

void PageMessages::inform(const QString& text, OnClosed onClosed, TaskHold hold) const
{
    open(text, MessageIcon::Information, std::move(onClosed), std::move(hold));
}

void PageMessages::show(const UserMessage& message, TaskHold hold) const
{
    open(fromGbk(message.text), message.icon, {}, std::move(hold));
}

void PageMessages::show(const UserMessage& message, OnClosed onClosed, TaskHold hold) const
{
    open(fromGbk(message.text), message.icon, std::move(onClosed), std::move(hold));
}

void PageMessages::confirm(const QString& text, OnAnswer onAnswer, TaskHold hold) const
{
    ask(text, MessageButtons::OkCancel, std::move(onAnswer), std::move(hold));
}

void PageMessages::askYesNo(const QString& text, OnAnswer onAnswer, TaskHold hold) const
{
    ask(text, MessageButtons::YesNo, std::move(onAnswer), std::move(hold));
}

bool PageMessages::confirmBlocking(const QString& text) const
{
    return service_.confirm(shownOver(), text, title_);
}

bool PageMessages::askYesNoBlocking(const QString& text) const
{
    return service_.askYesNo(shownOver(), text, title_);
}

} // namespace orvane
