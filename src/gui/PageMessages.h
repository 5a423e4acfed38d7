#pragma once
// The message boxes of a page or window, bound to the widget that shows them.
#include <QString>

class QWidget;

namespace orvane {

class MessageService;
struct UserMessage;

class PageMessages {
public:
    PageMessages(MessageService& service, QWidget* parent) : service_(service), parent_(parent) {}

    // A box without an icon.
    void say(const QString& text) const;
    // A box with the information icon.
    void inform(const QString& text) const;
    // OK and Cancel; true only for OK.
    bool confirm(const QString& text) const;
    // A message of the reception core (GBK text), with its icon.
    void show(const UserMessage& message) const;

private:
    MessageService& service_;
    QWidget* parent_;
};

} // namespace orvane
