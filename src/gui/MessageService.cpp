#include "gui/MessageService.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>

#include "gui/GbkText.h"

namespace orvane {

namespace {

const QString kDefaultTitle = QStringLiteral("Orvane用户端");
// Room the window system's caption takes besides the caption text: icon, close button, margins.
constexpr int kCaptionButtonsWidth = 120;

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

MessageAnswer negative(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OkCancel:
        return MessageAnswer::Cancel;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::Ok:
        break;
    }
    return MessageAnswer::Ok;
}

QMessageBox* makeBox(QWidget* parent, const ShownMessage& message)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (message.buttons == MessageButtons::OkCancel) {
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
    } else if (message.buttons == MessageButtons::YesNo) {
        buttons = QMessageBox::Yes | QMessageBox::No;
    }
    auto* box = new QMessageBox(boxIcon(message.icon), message.title, message.text, buttons, parent);
    // Server texts are shown as they are, never as rich text.
    box->setTextFormat(Qt::PlainText);
    // Wide enough for its caption beside the window buttons: a short text would otherwise make
    // the box so narrow that the caption is cut ("Orv…户端").
    const int captionWidth = box->fontMetrics().horizontalAdvance(box->windowTitle()) + kCaptionButtonsWidth;
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

// The button that closed the box; Escape and the close button give the negative one.
MessageAnswer answerOf(const QMessageBox& box, MessageButtons buttons)
{
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    default:
        return negative(buttons);
    }
}

} // namespace

ShownMessage MessageService::record(const QString& text, MessageIcon icon, MessageButtons buttons,
                                    const QString& title)
{
    // Server texts reach the boxes in many ways: each is cut to its message here, once for all.
    ShownMessage message{fromGbk(serverMessageText(toGbk(text))), title.isEmpty() ? kDefaultTitle : title,
                         icon, buttons};
    if (mode_ == Mode::Recorded) {
        shown_.push_back(message);
    }
    return message;
}

MessageAnswer MessageService::recordedAnswer(MessageButtons buttons)
{
    if (buttons == MessageButtons::Ok || answers_.empty()) {
        return affirmative(buttons);
    }
    const MessageAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void MessageService::open(QWidget* parent, const QString& text, MessageIcon icon, MessageButtons buttons,
                          AnswerHandler onAnswer, const QString& title)
{
    const ShownMessage message = record(text, icon, buttons, title);
    if (mode_ == Mode::Recorded) {
        if (keepOpen_) {
            open_.push_back({message, parent, parent != nullptr, std::move(onAnswer)});
            return;
        }
        const MessageAnswer answer = recordedAnswer(buttons);
        if (onAnswer) {
            onAnswer(answer);
        }
        return;
    }
    QMessageBox* box = makeBox(parent, message);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The handler lives in the connection: it goes with the box when the box goes unanswered.
    QObject::connect(box, &QDialog::finished, box, [box, buttons, onAnswer = std::move(onAnswer)] {
        if (onAnswer) {
            onAnswer(answerOf(*box, buttons));
        }
    });
    box->open();
}

void MessageService::say(QWidget* parent, const QString& text, AnswerHandler onClosed)
{
    open(parent, text, MessageIcon::None, MessageButtons::Ok, std::move(onClosed));
}

void MessageService::inform(QWidget* parent, const QString& text, AnswerHandler onClosed)
{
    open(parent, text, MessageIcon::Information, MessageButtons::Ok, std::move(onClosed));
}

MessageAnswer MessageService::exec(QWidget* parent, const QString& text, MessageIcon icon,
                                   MessageButtons buttons, const QString& title)
{
    const ShownMessage message = record(text, icon, buttons, title);
    if (mode_ == Mode::Recorded) {
        return recordedAnswer(buttons);
    }
    const QPointer<QMessageBox> box = makeBox(parent, message);
    box->exec();
    if (box.isNull()) {
        return negative(buttons); // went with its parent
    }
    const MessageAnswer answer = answerOf(*box, buttons);
    delete box.data();
    return answer;
}

bool MessageService::confirm(QWidget* parent, const QString& text, const QString& title)
{
    return exec(parent, text, MessageIcon::None, MessageButtons::OkCancel, title) == MessageAnswer::Ok;
}

bool MessageService::askYesNo(QWidget* parent, const QString& text, const QString& title)
{
    return exec(parent, text, MessageIcon::None, MessageButtons::YesNo, title) == MessageAnswer::Yes;
}

std::vector<ShownMessage> MessageService::openBoxes() const
{
    std::vector<ShownMessage> boxes;
    for (const OpenBox& box : open_) {
        if (box.isOpen()) {
            boxes.push_back(box.message);
        }
    }
    return boxes;
}

bool MessageService::answerOpenBox(MessageAnswer answer)
{
    while (!open_.empty()) {
        OpenBox box = std::move(open_.front());
        open_.pop_front();
        if (box.isOpen()) {
            if (box.onAnswer) {
                box.onAnswer(answer);
            }
            return true;
        }
    }
    return false;
}

} // namespace orvane
