#pragma once
// The message boxes of a page or window, bound to the widget that shows them. Every page and
// window that shows boxes owns one (PageMessages messages_, made in its constructor from the
// context's MessageService and itself), and the helpers that show boxes for it take it; nothing
// else calls MessageService.
//
// Boxes never block; a box that shows a command's result takes the command's hold
// (TaskRun::hold), so the command counts as running until the box is closed. Only the *Blocking
// questions run a nested event loop: they are for a question asked on the GUI thread before a
// command starts, never for a box shown from a worker's result.
#include <QPointer>
#include <QString>
#include <QWidget>

#include "gui/TaskHold.h"
#include "protocol/UserMessage.h"

#include <functional>

namespace orvane {

class MessageService;
enum class MessageButtons;

class PageMessages {
public:
    // Runs once the box is closed.
    using OnClosed = std::function<void()>;
    // Gets true for OK (Yes), false for Cancel (No), once the box is closed.
    using OnAnswer = std::function<void(bool accepted)>;

    PageMessages(MessageService& service, QWidget* parent) : service_(service), parent_(parent) {}

    // The same boxes over another widget: a box that stays up after this widget has closed (over
    // its parent window), or one that belongs to another window (the main window).
    PageMessages over(QWidget* parent) const;
    // Over this widget while it lives, else over holder: the outcome of a lasting command
    // (TaskOptions::lastsWith), which may arrive after its window has closed.
    PageMessages orElseOver(QWidget* holder) const;
    // The same boxes with this caption instead of the client's name.
    PageMessages titled(const QString& title) const;

    // A box without an icon.
    void say(const QString& text, TaskHold hold = {}) const;
    void say(const QString& text, OnClosed onClosed, TaskHold hold = {}) const;
    // A box with the information icon.
    void inform(const QString& text, TaskHold hold = {}) const;
    void inform(const QString& text, OnClosed onClosed, TaskHold hold = {}) const;
    // A message of the core (GBK text), with its icon.
    void show(const UserMessage& message, TaskHold hold = {}) const;
    void show(const UserMessage& message, OnClosed onClosed, TaskHold hold = {}) const;
    // OK and Cancel.
    void confirm(const QString& text, OnAnswer onAnswer, TaskHold hold = {}) const;
    // Yes and No.
    void askYesNo(const QString& text, OnAnswer onAnswer, TaskHold hold = {}) const;

    // OK and Cancel, blocking; true only for OK.
    bool confirmBlocking(const QString& text) const;
    // Yes and No, blocking; true only for Yes.
    bool askYesNoBlocking(const QString& text) const;

private:
    QWidget* shownOver() const;
    void open(const QString& text, MessageIcon icon, OnClosed onClosed, TaskHold hold) const;
    void ask(const QString& text, MessageButtons buttons, OnAnswer onAnswer, TaskHold hold) const;

    MessageService& service_;
    QPointer<QWidget> parent_;
    QPointer<QWidget> holder_; // shown over once parent_ is gone; none when null
    QString title_;            // empty: the client's name
};

} // namespace orvane
