#pragma once
// Plays the notification clip once, without waiting for it to finish. A machine without an audio
// output plays nothing and reports nothing. Virtual so that tests can count what is played.
#include <memory>

class QAudioSink;
class QBuffer;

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
    bool playing() const;

private:
    std::unique_ptr<QBuffer> samples_; // the clip's PCM data, made on first use
    std::unique_ptr<QAudioSink> sink_;
};

} // namespace orvane
