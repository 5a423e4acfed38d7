#pragma once
// Amounts are kept as whole fen (cents) and written as yuan with two decimals, "12.50".
#include <cstdint>
#include <string>

namespace orvane::sandbox {

std::string formatCents(std::int64_t cents);

} // namespace orvane::sandbox
