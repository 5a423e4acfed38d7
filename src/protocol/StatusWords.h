#pragma once
// Reading the platform's status answers: a negative code ("-1", "-2", ...) contains a "1" now and
// then but never means success.
#include <string_view>

namespace orvane {

// The trimmed answer starts with "-" and a digit.
bool isNegativeCode(std::string_view answer);

} // namespace orvane
