#pragma once
// The built-in notification sound: a WAV image (PCM, 16-bit stereo, 22 050 Hz) of a soft chime
// about three seconds long, synthesised once instead of shipped as a file.
#include <QByteArray>

namespace orvane {

struct ClipFormat {
    int sampleRate = 22050;
    int channels = 2;
    int bitsPerSample = 16;
    int dataOffset = 44; // where the PCM samples start in the WAV image
};

QByteArray notificationClip();
ClipFormat notificationClipFormat();

} // namespace orvane
