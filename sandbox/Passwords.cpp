#include "Passwords.h"

#include <sodium.h>

#include <stdexcept>

namespace orvane::sandbox {

std::string hashPassword(std::string_view password)
{
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_MIN,
                              crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("password hashing ran out of memory");
    }
    return hash;
}

bool passwordMatches(std::string_view storedHash, std::string_view password)
{
    // crypto_pwhash_str_verify wants a terminated string of at most STRBYTES - 1 characters.
    if (storedHash.size() >= crypto_pwhash_STRBYTES) {
        return false;
    }
    const std::string terminated(storedHash);
    return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

} // namespace orvane::sandbox
