#pragma once
// Numbers kept as text in the settings file are read like C's atoi: optional blanks and sign, then
// the leading digits; a text without them reads 0.
#include <string_view>

namespace orvane {

long long storedNumber(std::string_view text);

} // namespace orvane
