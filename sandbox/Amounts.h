#pragma once
// Exact decimal amounts as people and the client write them ("12", "12.5", "0.50"), never
// floating point. A value is a whole number of units of 10^-decimals yuan: decimals 2 counts fen,
// decimals 4 ten-thousandths of a yuan.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::sandbox {

// Digits before the "." an amount may have.
inline constexpr std::size_t kMostWholeDigits = 12;

// Digits, optionally "." and at most `decimals` more digits; surrounding spaces are trimmed. No
// sign, exponent, leading or trailing "." or other characters; at most 12 digits before the ".".
std::optional<std::int64_t> parseAmount(std::string_view text, int decimals);
// All decimals written: fixedAmount(350, 4) is "0.0350".
std::string fixedAmount(std::int64_t units, int decimals);
// The shortest exact text: shortestAmount(20020, 4) is "2.002", shortestAmount(200, 2) is "2".
std::string shortestAmount(std::int64_t units, int decimals);

} // namespace orvane::sandbox
