#include "gui/PngPicture.h"

#include <QLabel>
#include <QPixmap>

namespace orvane {

namespace {

QPixmap decode(std::string_view imageBytes)
{
    QPixmap pixmap;
    if (!imageBytes.empty()) {
        pixmap.loadFromData(reinterpret_cast<const uchar*>(imageBytes.data()),
                            static_cast<uint>(imageBytes.size()));
    }
    return pixmap;
}

} // namespace

bool showPicture(QLabel* box, std::string_view imageBytes)
{
    const QPixmap pixmap = decode(imageBytes);
    if (pixmap.isNull()) {
        box->clear();
        return false;
    }
    box->setPixmap(pixmap);
    return true;
}

bool isPicture(std::string_view imageBytes)
{
    return !decode(imageBytes).isNull();
}

} // namespace orvane
