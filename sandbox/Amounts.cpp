#include "Amounts.h"

namespace orvane::sandbox {

namespace {

std::int64_t powerOfTen(int exponent)
{
    std::int64_t value = 1;
    for (int i = 0; i < exponent; ++i) {
        value *= 10;
    }
    return value;
}

bool allDigits(std::string_view text)
{
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::int64_t> parseAmount(std::string_view text, int decimals)
{
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    const bool wellFormed = !whole.empty() && whole.size() <= kMostWholeDigits && allDigits(whole) &&
                            allDigits(fraction) && (dot == std::string_view::npos || !fraction.empty()) &&
                            fraction.size() <= static_cast<std::size_t>(decimals);
    if (!wellFormed) {
        return std::nullopt;
    }
    std::int64_t units = 0;
    for (const char c : whole) {
        units = units * 10 + (c - '0');
    }
    for (int i = 0; i < decimals; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        units = units * 10 + (at < fraction.size() ? fraction[at] - '0' : 0);
    }
    return units;
}

std::string fixedAmount(std::int64_t units, int decimals)
{
    const bool negative = units < 0;
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(units + 1)) + 1 : static_cast<std::uint64_t>(units);
    const auto scale = static_cast<std::uint64_t>(powerOfTen(decimals));
    std::string fraction = std::to_string(magnitude % scale);
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    return (negative ? "-" : "") + std::to_string(magnitude / scale) + (decimals > 0 ? "." + fraction : "");
}

std::string shortestAmount(std::int64_t units, int decimals)
{
    std::string text = fixedAmount(units, decimals);
    if (decimals > 0) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

} // namespace orvane::sandbox
