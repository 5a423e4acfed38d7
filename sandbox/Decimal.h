#pragma once
// Amounts people type (markups, a dealer's price): up to four decimals, kept exactly as whole
// ten-thousandths of a yuan, never as floating point.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::sandbox {

inline constexpr std::int64_t kDecimalUnit = 10000;

// "12", "12.5", "0.50", " 3 ": the value in ten-thousandths. Refused (nullopt): empty text, a sign,
// exponents, more than four decimals, more than twelve whole digits, anything else.
std::optional<std::int64_t> parseDecimal(std::string_view text);
// The same amount in whole fen (cents); nullopt when it is not a whole number of fen ("0.505").
std::optional<std::int64_t> parseCents(std::string_view text);
// The shortest exact text: 20000 -> "2", 20020 -> "2.002", 5000 -> "0.5", -5000 -> "-0.5".
std::string formatDecimal(std::int64_t value);

} // namespace orvane::sandbox
