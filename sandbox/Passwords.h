#pragma once
// Account passwords are kept as salted Argon2id hashes, never as typed. The cost is libsodium's
// minimum: every keyed request proves its password again, and the sandbox answers a test's
// polling loop without delay.
#include <string>
#include <string_view>

namespace orvane::sandbox {

std::string hashPassword(std::string_view password);
bool passwordMatches(std::string_view storedHash, std::string_view password);

} // namespace orvane::sandbox
