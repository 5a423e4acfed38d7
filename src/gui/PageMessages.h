#pragma once
// The message boxes of a page or window, bound to the widget that shows them. Boxes never block;
// a box that shows a command's result takes the command's hold (TaskRun::hold), so the command
// counts as running until the box is closed.
#include <QString>

#include "gui/TaskHold.h"

#include <functional>

class QWidget;

namespace orvane {

class MessageService;
struct UserMessage;

class PageMessages {
public:
    PageMessages(MessageService& service, QWidget* parent) : service_(service), parent_(parent) {}

    // A box without an icon.
    void say(const QString& text, TaskHold hold = {}) const;
    // A box with the information icon.
    void inform(const QString& text, TaskHold hold = {}) const;
    // A message of the reception core (GBK text), with its icon.
    void show(const UserMessage& message, TaskHold hold = {}) const;
    // OK and Cancel: onAnswer gets true only for OK, once the box is closed.
    void confirm(const QString& text, std::function<void(bool accepted)> onAnswer, TaskHold hold = {}) const;

private:
    MessageService& service_;
    QWidget* parent_;
};

} // namespace orvane
