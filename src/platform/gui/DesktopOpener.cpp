#include "platform/gui/DesktopOpener.h"

#include <QDesktopServices>

namespace orvane {

DesktopOpener::DesktopOpener() : handOver([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

bool DesktopOpener::openUrl(const QUrl& url) const
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return false;
    }
    return handOver(url);
}

} // namespace orvane
