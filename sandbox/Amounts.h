#pragma once
// Amounts as the sandbox keeps them: whole units of 10^-decimals yuan (decimals 2 counts fen, 4
// ten-thousandths of a yuan), read and written through the client's own exact Money, so that the
// two sides agree on what an amount is.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::sandbox {

// What a person types ("12", "12.5", "0.50", surrounding spaces trimmed) with at most `decimals`
// decimals (0 to 4); nothing for anything else (a sign, an exponent, ".5", more than 12 whole digits).
std::optional<std::int64_t> parseAmount(std::string_view text, int decimals);
// All decimals written: fixedAmount(350, 4) is "0.0350".
std::string fixedAmount(std::int64_t units, int decimals);
// The shortest exact text: shortestAmount(20020, 4) is "2.002", shortestAmount(200, 2) is "2".
std::string shortestAmount(std::int64_t units, int decimals);
// Fen written as yuan with two decimals: 1250 is "12.50".
inline std::string formatCents(std::int64_t cents)
{
    return fixedAmount(cents, 2);
}

} // namespace orvane::sandbox
