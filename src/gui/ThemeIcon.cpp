#include "gui/ThemeIcon.h"

#include <QApplication>

#include <initializer_list>

namespace orvane {
namespace {

// The style's picture at the sizes menus and tool bars show. A style's own icon holds every size it
// has, up to 128 pixels, all decoded at once: kept whole in every action, that is most of the
// client's pictures for sizes it never paints.
QIcon styleIcon(QStyle::StandardPixmap which)
{
    QStyle* style = QApplication::style();
    const QIcon full = style->standardIcon(which);
    QIcon shown;
    for (const QStyle::PixelMetric metric : {QStyle::PM_SmallIconSize, QStyle::PM_ToolBarIconSize}) {
        const int side = style->pixelMetric(metric);
        shown.addPixmap(full.pixmap(QSize(side, side), qApp->devicePixelRatio()));
    }
    return shown;
}

} // namespace

QIcon themeIcon(const char* themeName, QStyle::StandardPixmap fallback)
{
    const QString name = QString::fromLatin1(themeName);
    if (QIcon::hasThemeIcon(name)) {
        return QIcon::fromTheme(name);
    }
    return styleIcon(fallback);
}

} // namespace orvane
