#include "platform/gui/Sound.h"

#include "platform/gui/ModuleLibrary.h"
#include "platform/gui/NotificationClip.h"
#include "platform/sound/ClipPlayer.h"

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
        orvane::loadModule(module_, kClipModuleName);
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
