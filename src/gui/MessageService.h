#pragma once
// Every message box of the client goes through here; pages and windows reach it through their
// PageMessages (gui/PageMessages.h), never directly. open() shows a box without blocking: it
// returns at once and the answer arrives later through a handler, so no nested event loop runs
// while the box is up. The blocking forms (exec, confirm, askYesNo) run a nested loop; they are
// only for a question asked on the GUI thread before a command starts, never for a box shown
// from a worker's result (see BackgroundTask.h for that pattern).
//
// Interactive mode shows QMessageBoxes (window-modal, plain text). Recorded mode (tests) shows
// nothing: it records each box, answers questions from a queue, and on request keeps the boxes
// open() shows open until the test answers them.
#include <QPointer>
#include <QString>
#include <QWidget>

#include "protocol/UserMessage.h"

#include <deque>
#include <functional>
#include <vector>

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
    // The button that closed a box (Escape and the close button give Cancel or No, or Ok for a
    // box with OK only).
    using AnswerHandler = std::function<void(MessageAnswer)>;

    explicit MessageService(Mode mode = Mode::Interactive) : mode_(mode) {}
    MessageService(const MessageService&) = delete;
    MessageService& operator=(const MessageService&) = delete;

    // GUI thread. Opens the box and returns at once; onAnswer (optional) runs later on the GUI
    // thread once the box has been closed. A box whose parent is destroyed first closes without
    // an answer: onAnswer is then destroyed without being called.
    void open(QWidget* parent, const QString& text, MessageIcon icon = MessageIcon::None,
              MessageButtons buttons = MessageButtons::Ok, AnswerHandler onAnswer = {},
              const QString& title = {});
    // The common forms, without blocking.
    void say(QWidget* parent, const QString& text, AnswerHandler onClosed = {});
    void inform(QWidget* parent, const QString& text, AnswerHandler onClosed = {});

    // GUI thread. Shows the box modally in a nested event loop and returns the button pressed.
    MessageAnswer exec(QWidget* parent, const QString& text, MessageIcon icon = MessageIcon::None,
                       MessageButtons buttons = MessageButtons::Ok, const QString& title = {});
    // OK and Cancel; true only for OK. Blocking.
    bool confirm(QWidget* parent, const QString& text, const QString& title = {});
    // Yes and No; true only for Yes. Blocking.
    bool askYesNo(QWidget* parent, const QString& text, const QString& title = {});

    // Recorded mode. Every box is recorded when it is shown. A question is answered with the next
    // queued answer (first in first out), or with OK (Yes) when none is queued; a box with OK only
    // is answered OK without using the queue.
    void setNextAnswer(MessageAnswer answer) { answers_.push_back(answer); }
    const std::vector<ShownMessage>& shown() const { return shown_; }
    ShownMessage last() const { return shown_.empty() ? ShownMessage{} : shown_.back(); }
    void clear() { shown_.clear(); }
    // Whether boxes of open() stay open until answerOpenBox(). Otherwise they are answered at
    // once: their handler runs inside open(), as if the user answered faster than anything else
    // could happen. Keep them open to see what the client does while a box is up.
    void keepBoxesOpen(bool keep) { keepOpen_ = keep; }
    // The boxes of open() that are open now, the oldest first (a box goes with its parent).
    std::vector<ShownMessage> openBoxes() const;
    // Closes the oldest open box with this answer and runs its handler; false when none is open.
    bool answerOpenBox(MessageAnswer answer = MessageAnswer::Ok);

private:
    struct OpenBox {
        ShownMessage message;
        QPointer<QWidget> parent;
        bool hadParent = false;
        AnswerHandler onAnswer;
        // As on screen, a box whose parent has gone has closed with it, unanswered.
        bool isOpen() const { return !hadParent || !parent.isNull(); }
    };

    ShownMessage record(const QString& text, MessageIcon icon, MessageButtons buttons, const QString& title);
    MessageAnswer recordedAnswer(MessageButtons buttons);

    Mode mode_;
    bool keepOpen_ = false;
    std::deque<MessageAnswer> answers_;
    std::vector<ShownMessage> shown_;
    std::deque<OpenBox> open_;
};

} // namespace orvane
