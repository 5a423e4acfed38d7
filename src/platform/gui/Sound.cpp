#include "platform/gui/Sound.h"

#include "platform/gui/NotificationClip.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

namespace orvane {

Sound::Sound() = default;

Sound::~Sound()
{
    if (sink_) {
        sink_->stop();
    }
}

bool Sound::playing() const
{
    return sink_ && sink_->state() == QAudio::ActiveState;
}

void Sound::playNotification()
{
    if (!sink_) {
        const QAudioDevice output = QMediaDevices::defaultAudioOutput();
        const ClipFormat clip = notificationClipFormat();
        QAudioFormat format;
        format.setSampleRate(clip.sampleRate);
        format.setChannelCount(clip.channels);
        format.setSampleFormat(QAudioFormat::Int16);
        if (output.isNull() || !output.isFormatSupported(format)) {
            return;
        }
        samples_ = std::make_unique<QBuffer>();
        samples_->setData(notificationClip().mid(clip.dataOffset));
        samples_->open(QIODevice::ReadOnly);
        sink_ = std::make_unique<QAudioSink>(output, format);
    }
    // The sink pulls the samples from the buffer on its own; nothing here waits.
    sink_->stop();
    samples_->seek(0);
    sink_->start(samples_.get());
}

} // namespace orvane
