#include "text/Money.h"

#include <cstdlib>

namespace orvane {

namespace {

constexpr int kMaxDecimals = 4;
constexpr std::size_t kMaxWholeDigits = 12;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

int Money::decimals() const
{
    std::int64_t rest = std::llabs(units_) % kUnitsPerYuan;
    int count = kMaxDecimals;
    while (count > 0 && rest % 10 == 0) {
        rest /= 10;
        --count;
    }
    return count;
}

std::optional<Money> Money::times(std::int64_t numerator, std::int64_t denominator) const
{
    if (denominator == 0) {
        return std::nullopt;
    }
    std::int64_t product = 0;
    if (__builtin_mul_overflow(units_, numerator, &product) || product % denominator != 0) {
        return std::nullopt;
    }
    return Money(product / denominator);
}

std::string Money::text() const
{
    return fixed(decimals());
}

std::string Money::fixed(int decimals) const
{
    decimals = decimals < 0 ? 0 : (decimals > kMaxDecimals ? kMaxDecimals : decimals);
    std::int64_t scale = 1;
    for (int i = decimals; i < kMaxDecimals; ++i) {
        scale *= 10;
    }
    const bool negative = units_ < 0;
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(units_) : static_cast<std::uint64_t>(units_);
    magnitude = (magnitude + static_cast<std::uint64_t>(scale / 2)) / static_cast<std::uint64_t>(scale);
    std::uint64_t perYuan = static_cast<std::uint64_t>(kUnitsPerYuan / scale);
    std::string text = std::to_string(magnitude / perYuan);
    if (decimals > 0) {
        std::string fraction = std::to_string(magnitude % perYuan);
        text += "." + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return (negative && magnitude != 0 ? "-" : "") + text;
}

std::optional<Money> parseMoney(std::string_view text)
{
    text = trimmed(text);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto allDigits = [](std::string_view part) {
        for (const char c : part) {
            if (!isDigit(c)) {
                return false;
            }
        }
        return true;
    };
    if (whole.empty() || whole.size() > kMaxWholeDigits || !allDigits(whole) || !allDigits(fraction) ||
        fraction.size() > kMaxDecimals || (point != std::string_view::npos && fraction.empty())) {
        return std::nullopt;
    }
    std::int64_t units = 0;
    for (const char c : whole) {
        units = units * 10 + (c - '0');
    }
    for (std::size_t i = 0; i < kMaxDecimals; ++i) {
        units = units * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    }
    return Money::fromUnits(units);
}

std::optional<Money> parseSignedMoney(std::string_view text)
{
    text = trimmed(text);
    if (text.starts_with('-')) {
        const std::optional<Money> magnitude = parseMoney(text.substr(1));
        return magnitude ? std::optional<Money>(-*magnitude) : std::nullopt;
    }
    return parseMoney(text);
}

} // namespace orvane
