#include "gui/MessageService.h"

#include <QMessageBox>

namespace orvane {

namespace {

const QString kDefaultTitle = QStringLiteral("Orvane用户端");

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

MessageAnswer affirmative(MessageButtons buttons)
{
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

} // namespace

MessageAnswer MessageService::show(QWidget* parent, const QString& text, MessageIcon icon,
                                   MessageButtons buttons, const QString& title)
{
    ShownMessage message{text, title.isEmpty() ? kDefaultTitle : title, icon, buttons};
    if (mode_ == Mode::Interactive) {
        return exec(parent, message);
    }
    shown_.push_back(message);
    if (buttons == MessageButtons::Ok) {
        return MessageAnswer::Ok;
    }
    if (answers_.empty()) {
        return affirmative(buttons);
    }
    const MessageAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

bool MessageService::confirm(QWidget* parent, const QString& text, const QString& title)
{
    return show(parent, text, MessageIcon::None, MessageButtons::OkCancel, title) == MessageAnswer::Ok;
}

bool MessageService::askYesNo(QWidget* parent, const QString& text, const QString& title)
{
    return show(parent, text, MessageIcon::None, MessageButtons::YesNo, title) == MessageAnswer::Yes;
}

MessageAnswer MessageService::exec(QWidget* parent, const ShownMessage& message)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (message.buttons == MessageButtons::OkCancel) {
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
    } else if (message.buttons == MessageButtons::YesNo) {
        buttons = QMessageBox::Yes | QMessageBox::No;
    }
    QMessageBox box(boxIcon(message.icon), message.title, message.text, buttons, parent);
    // Escape and the close button give the negative button (Cancel, No).
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    default:
        return MessageAnswer::Ok;
    }
}

} // namespace orvane
