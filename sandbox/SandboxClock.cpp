/*
 * Adds a growing offset to the host's clock and converts between epoch seconds and China-time
 * text, so that formatting and day boundaries do not depend on the host's time zone.
 */
#include "SandboxClock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace orvane::sandbox {

namespace {

constexpr std::int64_t kChinaOffsetSeconds = 8 * 3600;

} // namespace

std::int64_t SandboxClock::now() const
{
    const auto real = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(real).count() + offset_.load();
}

std::int64_t SandboxClock::advance(std::int64_t seconds)
{
    if (seconds <= 0) {
        return offset_.load();
    }
    // fetch_add returns the offset before the addition; adding seconds gives this call's own
    // result even when another thread advances at the same moment.
    return offset_.fetch_add(seconds) + seconds;
}

std::string chinaTime(std::int64_t seconds, const char* format)
{
    // Shifting first lets gmtime_r yield China wall time: 0 becomes 1970-01-01 08:00:00.
    const std::time_t local = static_cast<std::time_t>(seconds + kChinaOffsetSeconds);
    std::tm parts{};
    gmtime_r(&local, &parts);
    char text[64];
    // strftime returns 0 when the text does not fit the buffer, which gives an empty string.
    return std::string(text, std::strftime(text, sizeof text, format, &parts));
}

std::string chinaDateTime(std::int64_t seconds)
{
    return chinaTime(seconds, "%Y-%m-%d %H:%M:%S");
}

std::optional<std::int64_t> chinaDayStart(std::string_view date)
{
    const bool shaped =
        date.size() == 10 && date[4] == '-' && date[7] == '-' &&
        std::all_of(date.begin(), date.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
    if (!shaped) {
        return std::nullopt;
    }
    const auto number = [&](std::size_t from, std::size_t length) {
        return std::stoi(std::string(date.substr(from, length)));
    };
    std::tm parts{};
    parts.tm_year = number(0, 4) - 1900;
    parts.tm_mon = number(5, 2) - 1;
    parts.tm_mday = number(8, 2);
    // timegm normalises parts in place, so the asked values are kept for the comparison.
    const std::tm asked = parts;
    const std::time_t start = timegm(&parts);
    // timegm rolls 2024-02-30 over into March; such a date names no day.
    if (parts.tm_mon != asked.tm_mon || parts.tm_mday != asked.tm_mday) {
        return std::nullopt;
    }
    // "2024-03-15" gives 1710460800 - 28800 = 1710432000, 16:00 UTC of the day before.
    return static_cast<std::int64_t>(start) - kChinaOffsetSeconds;
}

} // namespace orvane::sandbox
