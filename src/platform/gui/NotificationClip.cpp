#include "platform/gui/NotificationClip.h"

#include <QtEndian>

#include <cmath>
#include <cstdint>
#include <numbers>

namespace orvane {

namespace {

constexpr ClipFormat kFormat;
constexpr int kSampleRate = kFormat.sampleRate;
constexpr int kChannels = kFormat.channels;
constexpr int kBitsPerSample = kFormat.bitsPerSample;
constexpr double kSeconds = 3.0;

void appendLe32(QByteArray& out, std::uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendLe16(QByteArray& out, std::uint16_t value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

// Two bell tones a fifth apart, the second entering later, each fading out.
double sampleAt(double t)
{
    const auto bell = [](double time, double frequency) {
        return time < 0 ? 0.0 : std::sin(2 * std::numbers::pi * frequency * time) * std::exp(-2.5 * time);
    };
    return 0.35 * bell(t, 880.0) + 0.3 * bell(t - 0.18, 1318.5);
}

} // namespace

ClipFormat notificationClipFormat()
{
    return kFormat;
}

QByteArray notificationClip()
{
    const auto frames = static_cast<std::uint32_t>(kSampleRate * kSeconds);
    const std::uint32_t blockAlign = kChannels * kBitsPerSample / 8;
    const std::uint32_t dataSize = frames * blockAlign;

    QByteArray wav;
    wav.reserve(static_cast<qsizetype>(kFormat.dataOffset) + static_cast<qsizetype>(dataSize));
    wav.append("RIFF", 4);
    appendLe32(wav, 36 + dataSize);
    wav.append("WAVEfmt ", 8);
    appendLe32(wav, 16); // PCM format chunk size
    appendLe16(wav, 1);  // PCM
    appendLe16(wav, kChannels);
    appendLe32(wav, kSampleRate);
    appendLe32(wav, kSampleRate * blockAlign);
    appendLe16(wav, static_cast<std::uint16_t>(blockAlign));
    appendLe16(wav, kBitsPerSample);
    wav.append("data", 4);
    appendLe32(wav, dataSize);
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        const double value = sampleAt(static_cast<double>(frame) / kSampleRate);
        const auto sample = static_cast<std::int16_t>(std::lround(value * 32767.0));
        for (int channel = 0; channel < kChannels; ++channel) {
            appendLe16(wav, static_cast<std::uint16_t>(sample));
        }
    }
    return wav;
}

} // namespace orvane
