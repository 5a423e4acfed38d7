#include "platform/gui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace orvane {

void Clipboard::setText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (text.isEmpty()) {
        clipboard->clear();
    } else {
        clipboard->setText(text);
    }
}

void Clipboard::setSecret(const QString& text)
{
    if (text.isEmpty()) {
        setText(text);
        return;
    }
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data); // the clipboard owns it
}

QString Clipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

} // namespace orvane
