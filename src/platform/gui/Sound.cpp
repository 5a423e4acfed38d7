#include "platform/gui/Sound.h"

#include "platform/gui/NotificationClip.h"

#include <QDir>
#include <QSoundEffect>
#include <QUrl>

namespace orvane {

Sound::Sound() = default;
Sound::~Sound() = default;

void Sound::playNotification()
{
    if (!effect_) {
        // QSoundEffect plays from a URL only; the clip goes to a private temporary file once.
        auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/orvane-XXXXXX.wav"));
        if (!file->open() || file->write(notificationClip()) < 0 || !file->flush()) {
            return;
        }
        effect_ = std::make_unique<QSoundEffect>();
        effect_->setSource(QUrl::fromLocalFile(file->fileName()));
        file_ = std::move(file);
    }
    // A clip that is still playing starts again from the beginning.
    effect_->stop();
    effect_->play();
}

} // namespace orvane
