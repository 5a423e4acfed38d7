#pragma once
// Plays the notification clip once, without waiting for it to finish. A machine without an audio
// device plays nothing and reports nothing. Virtual so that tests can count what is played.
#include <QTemporaryFile>

#include <memory>

class QSoundEffect;

namespace orvane {

class Sound {
public:
    Sound();
    virtual ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // GUI thread only.
    virtual void playNotification();

private:
    std::unique_ptr<QTemporaryFile> file_; // the clip, written once on first use
    std::unique_ptr<QSoundEffect> effect_;
};

} // namespace orvane
