#pragma once
// The sandbox's own time: real time plus an offset that only grows. SMS delivery and the
// expiry of held numbers follow this clock, so a test can move time on instead of waiting.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::sandbox {

class SandboxClock {
public:
    explicit SandboxClock(std::int64_t offsetSeconds = 0) : offset_(offsetSeconds) {}

    // Seconds since the Unix epoch on the sandbox clock.
    std::int64_t now() const;
    std::int64_t offset() const { return offset_.load(); }
    // Moves the clock on by seconds (negative values are ignored); returns the new offset.
    std::int64_t advance(std::int64_t seconds);

private:
    std::atomic<std::int64_t> offset_;
};

// A moment of the sandbox clock in China time (UTC+8, as the platform writes its times), through
// strftime's format: "%Y-%m-%d %H:%M:%S".
std::string chinaTimeText(std::int64_t at, const char* format);
// The first second of a China-time day written "2024-03-15"; nullopt for any other text.
std::optional<std::int64_t> chinaDayStart(std::string_view date);

} // namespace orvane::sandbox
