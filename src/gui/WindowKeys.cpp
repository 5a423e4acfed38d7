#include "gui/WindowKeys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace orvane {

void closeOnEscape(QWidget& window)
{
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    QObject::connect(escape, &QShortcut::activated, &window, &QWidget::close);
}

} // namespace orvane
