#include "Decimal.h"

#include "Amounts.h"
#include "text/Text.h"

namespace orvane::sandbox {

namespace {

constexpr std::size_t kMostDecimals = 4;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<std::int64_t> parseDecimal(std::string_view text)
{
    const std::string trimmed = trim(text);
    const std::size_t point = trimmed.find('.');
    const std::string whole = trimmed.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : trimmed.substr(point + 1);
    const auto allDigits = [](const std::string& part) {
        for (const char c : part) {
            if (!isDigit(c)) {
                return false;
            }
        }
        return true;
    };
    if (whole.empty() || whole.size() > kMostWholeDigits || !allDigits(whole) || !allDigits(fraction) ||
        fraction.size() > kMostDecimals || (point != std::string::npos && fraction.empty())) {
        return std::nullopt;
    }
    std::int64_t value = std::stoll(whole) * kDecimalUnit;
    std::int64_t scale = kDecimalUnit / 10;
    for (const char c : fraction) {
        value += (c - '0') * scale;
        scale /= 10;
    }
    return value;
}

std::optional<std::int64_t> parseCents(std::string_view text)
{
    constexpr std::int64_t kUnitsPerCent = kDecimalUnit / 100;
    const std::optional<std::int64_t> value = parseDecimal(text);
    if (!value || *value % kUnitsPerCent != 0) {
        return std::nullopt;
    }
    return *value / kUnitsPerCent;
}

std::string formatDecimal(std::int64_t value)
{
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / kDecimalUnit);
    std::string fraction = std::to_string(magnitude % kDecimalUnit + kDecimalUnit).substr(1);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    return fraction.empty() ? text : text + "." + fraction;
}

} // namespace orvane::sandbox
