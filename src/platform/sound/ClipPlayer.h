#pragma once
// The audio half of the notification sound, built as a module of its own (liborvane-sound) that
// Sound loads on the first notification: the client then does not load Qt Multimedia, the sound
// server's library and its codecs at start-up, nor at all when sounds are off.
#include <cstdint>

extern "C" {

// Plays 16-bit PCM once from the beginning, stopping what still plays. False when the machine has
// no audio output that takes the format. GUI thread only; the samples are copied.
using OrvanePlayClip = bool (*)(const char* samples, std::int64_t size, int sampleRate, int channels);
// Whether a clip is being played now.
using OrvaneClipPlaying = bool (*)();
// Stops playing and frees the output; before the application object goes.
using OrvaneReleaseClips = void (*)();
}

namespace orvane {

inline constexpr const char* kClipModuleName = "orvane-sound";
inline constexpr const char* kPlayClipSymbol = "orvanePlayClip";
inline constexpr const char* kClipPlayingSymbol = "orvaneClipPlaying";
inline constexpr const char* kReleaseClipsSymbol = "orvaneReleaseClips";

} // namespace orvane
