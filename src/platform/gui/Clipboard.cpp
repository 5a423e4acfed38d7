#include "platform/gui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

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

QString Clipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

} // namespace orvane
