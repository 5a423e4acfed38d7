#include "platform/sound/ClipPlayer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QtGlobal>

#include <memory>

namespace {

struct Player {
    QByteArray samples;
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<QAudioSink> sink;
    int sampleRate = 0;
    int channels = 0;
};

std::unique_ptr<Player>& player()
{
    static std::unique_ptr<Player> instance;
    return instance;
}

} // namespace

extern "C" Q_DECL_EXPORT bool orvanePlayClip(const char* samples, std::int64_t size, int sampleRate,
                                             int channels)
{
    std::unique_ptr<Player>& current = player();
    if (!current || current->sampleRate != sampleRate || current->channels != channels) {
        current.reset();
        const QAudioDevice output = QMediaDevices::defaultAudioOutput();
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(channels);
        format.setSampleFormat(QAudioFormat::Int16);
        if (output.isNull() || !output.isFormatSupported(format)) {
            return false;
        }
        auto made = std::make_unique<Player>();
        made->sampleRate = sampleRate;
        made->channels = channels;
        made->buffer = std::make_unique<QBuffer>();
        made->sink = std::make_unique<QAudioSink>(output, format);
        current = std::move(made);
    }
    // The sink pulls the samples from the buffer on its own; nothing here waits.
    current->sink->stop();
    current->buffer->close();
    current->samples = QByteArray(samples, static_cast<qsizetype>(size));
    current->buffer->setBuffer(&current->samples);
    current->buffer->open(QIODevice::ReadOnly);
    current->sink->start(current->buffer.get());
    return true;
}

extern "C" Q_DECL_EXPORT bool orvaneClipPlaying()
{
    const std::unique_ptr<Player>& current = player();
    return current && current->sink->state() == QAudio::ActiveState;
}

extern "C" Q_DECL_EXPORT void orvaneReleaseClips()
{
    std::unique_ptr<Player>& current = player();
    if (current) {
        current->sink->stop();
        current.reset();
    }
}
