#include "SandboxClock.h"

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
    return offset_.fetch_add(seconds) + seconds;
}

std::string chinaTimeText(std::int64_t at, const char* format)
{
    const std::time_t local = static_cast<std::time_t>(at + kChinaOffsetSeconds);
    std::tm parts{};
    gmtime_r(&local, &parts);
    char text[64];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

std::optional<std::int64_t> chinaDayStart(std::string_view date)
{
    const auto digits = [&](std::size_t from, std::size_t count) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (date[i] < '0' || date[i] > '9') {
                return std::nullopt;
            }
            value = value * 10 + (date[i] - '0');
        }
        return value;
    };
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') {
        return std::nullopt;
    }
    const std::optional<int> year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    if (!year || !month || !day) {
        return std::nullopt;
    }
    const std::chrono::year_month_day ymd{std::chrono::year(*year),
                                          std::chrono::month(static_cast<unsigned>(*month)),
                                          std::chrono::day(static_cast<unsigned>(*day))};
    if (!ymd.ok()) {
        return std::nullopt;
    }
    const std::int64_t days = std::chrono::sys_days(ymd).time_since_epoch().count();
    return days * 86400 - kChinaOffsetSeconds;
}

} // namespace orvane::sandbox
