#pragma once
// Icons from the desktop's icon theme (freedesktop names), so that the client looks like the
// desktop's other programs; where the theme lacks one, the style's own picture of the same kind.
#include <QIcon>
#include <QStyle>

namespace orvane {

QIcon themeIcon(const char* themeName, QStyle::StandardPixmap fallback);

} // namespace orvane
