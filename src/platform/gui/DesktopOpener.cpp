#include "platform/gui/DesktopOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace orvane {

bool DesktopOpener::openFile(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    const QString file = QString::fromStdString(std::filesystem::absolute(path, error).string());
    if (mode_ == Mode::Recorded) {
        opened_ << file;
        return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

bool DesktopOpener::openFolder(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        return false;
    }
    const QString folder = QString::fromStdString(std::filesystem::absolute(path, error).string());
    if (mode_ == Mode::Recorded) {
        opened_ << folder;
        return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool DesktopOpener::openAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        return false;
    }
    if (mode_ == Mode::Recorded) {
        opened_ << address;
        return true;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace orvane
