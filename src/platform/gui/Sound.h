#pragma once
// Plays the notification clip once, without waiting for it to finish. A machine without an audio
// output (or without the sound module) plays nothing and reports nothing. The audio libraries are
// loaded on the first notification, not at start-up. Virtual so that tests can count what is played.
#include <QLibrary>

namespace orvane {

class Sound {
public:
    Sound();
    virtual ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // GUI thread only. A clip that is still playing starts again from the beginning.
    virtual void playNotification();
    // Whether the clip is being played now (never without an audio output).
    bool playing();

    // Whether the last notification reached an audio output.
    bool lastPlayed() const { return lastPlayed_; }

private:
    bool loadModule();

    QLibrary module_;
    bool triedModule_ = false;
    bool lastPlayed_ = false;
};

} // namespace orvane
