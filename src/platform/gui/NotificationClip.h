#pragma once
// The built-in notification sound: a WAV image (PCM, 16-bit stereo, 22 050 Hz) of a soft chime
// about three seconds long, synthesised once instead of shipped as a file.
#include <QByteArray>

namespace orvane {

QByteArray notificationClip();

} // namespace orvane
