#include "Random.h"

#include "text/Text.h"

#include <sodium.h>

#include <cstdint>
#include <string_view>

namespace orvane::sandbox {

std::string randomToken()
{
    std::string bytes(16, '\0');
    randombytes_buf(bytes.data(), bytes.size());
    return hexEncode(bytes);
}

std::string randomDigits(std::size_t length)
{
    std::string digits;
    digits.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        digits += static_cast<char>('0' + randombytes_uniform(10));
    }
    return digits;
}

namespace {

std::string drawFrom(std::string_view alphabet, std::size_t length)
{
    std::string text;
    text.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        text += alphabet[randombytes_uniform(static_cast<std::uint32_t>(alphabet.size()))];
    }
    return text;
}

} // namespace

std::string randomCode(std::size_t length)
{
    return drawFrom("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", length);
}

std::string randomAlphanumeric(std::size_t length)
{
    return drawFrom("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", length);
}

} // namespace orvane::sandbox
