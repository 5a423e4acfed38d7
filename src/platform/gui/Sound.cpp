#include "platform/gui/Sound.h"

#include "platform/gui/NotificationClip.h"
#include "platform/sound/ClipPlayer.h"

#include <QCoreApplication>
#include <QDir>

namespace orvane {

Sound::Sound() = default;

Sound::~Sound()
{
    if (module_.isLoaded()) {
        if (auto release = reinterpret_cast<OrvaneReleaseClips>(module_.resolve(kReleaseClipsSymbol))) {
            release();
        }
    }
}

bool Sound::loadModule()
{
    if (!triedModule_) {
        triedModule_ = true;
        // Beside the executable in the build tree; in the library folder of an installed client.
        const QString executableDir = QCoreApplication::applicationDirPath();
        for (const QString& folder :
             {executableDir, QDir(executableDir).filePath(QStringLiteral(ORVANE_SOUND_MODULE_FROM_BINDIR))}) {
            module_.setFileName(QDir(folder).filePath(QString::fromLatin1(kClipModuleName)));
            if (module_.load()) {
                break;
            }
        }
    }
    return module_.isLoaded();
}

bool Sound::playing()
{
    if (!module_.isLoaded()) {
        return false;
    }
    auto playing = reinterpret_cast<OrvaneClipPlaying>(module_.resolve(kClipPlayingSymbol));
    return playing != nullptr && playing();
}

void Sound::playNotification()
{
    lastPlayed_ = false;
    if (!loadModule()) {
        return;
    }
    auto play = reinterpret_cast<OrvanePlayClip>(module_.resolve(kPlayClipSymbol));
    if (play == nullptr) {
        return;
    }
    const QByteArray clip = notificationClip();
    const ClipFormat format = notificationClipFormat();
    const QByteArray samples = clip.mid(format.dataOffset);
    lastPlayed_ = play(samples.constData(), samples.size(), format.sampleRate, format.channels);
}

} // namespace orvane
