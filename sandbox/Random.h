#pragma once
// Unpredictable values of the sandbox (libsodium's generator): login tokens, SMS codes, API account names.
#include <cstddef>
#include <string>

namespace orvane::sandbox {

// 32 uppercase hexadecimal characters.
std::string randomToken();
// length decimal digits, each drawn uniformly (a leading zero is possible).
std::string randomDigits(std::size_t length);
// length characters drawn uniformly from the digits and uppercase letters.
std::string randomCode(std::size_t length);
// length characters drawn uniformly from digits and ASCII letters of both cases (API account
// names, short-link codes).
std::string randomAlphanumeric(std::size_t length);

} // namespace orvane::sandbox
