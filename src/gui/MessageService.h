#pragma once
// Every message box of the client goes through here. Interactive mode shows a modal QMessageBox;
// recorded mode (tests) shows nothing, records each message and answers from a queue.
#include "api/UserMessage.h"

#include <QString>

#include <deque>
#include <vector>

class QWidget;

namespace orvane {

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct ShownMessage {
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

class MessageService {
public:
    enum class Mode { Interactive, Recorded };

    explicit MessageService(Mode mode = Mode::Interactive) : mode_(mode) {}
    virtual ~MessageService() = default;
    MessageService(const MessageService&) = delete;
    MessageService& operator=(const MessageService&) = delete;

    // Shows the message modally on the GUI thread and returns the button pressed.
    MessageAnswer show(QWidget* parent, const QString& text, MessageIcon icon = MessageIcon::None,
                       MessageButtons buttons = MessageButtons::Ok, const QString& title = {});

    // The common forms.
    void say(QWidget* parent, const QString& text) { show(parent, text); }
    void inform(QWidget* parent, const QString& text) { show(parent, text, MessageIcon::Information); }
    // OK and Cancel; true only for OK.
    bool confirm(QWidget* parent, const QString& text, const QString& title = {});
    // Yes and No; true only for Yes.
    bool askYesNo(QWidget* parent, const QString& text, const QString& title = {});

    // Recorded mode: the answer to the next question (queued, first in first out). With no answer
    // queued a question is answered with OK (Yes).
    void setNextAnswer(MessageAnswer answer) { answers_.push_back(answer); }
    const std::vector<ShownMessage>& shown() const { return shown_; }
    ShownMessage last() const { return shown_.empty() ? ShownMessage{} : shown_.back(); }
    void clear() { shown_.clear(); }

protected:
    // The real dialog; separate so that the decision logic above stays testable.
    virtual MessageAnswer exec(QWidget* parent, const ShownMessage& message);

private:
    Mode mode_;
    std::deque<MessageAnswer> answers_;
    std::vector<ShownMessage> shown_;
};

} // namespace orvane
