#include "Random.h"

#include <sodium.h>

#include <cstdint>
#include <string_view>

#include "api/Text.h"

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

std::string randomAlphanumeric(std::size_t length)
{
    static constexpr std::string_view kAlphabet =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string text;
    text.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        text += kAlphabet[randombytes_uniform(static_cast<std::uint32_t>(kAlphabet.size()))];
    }
    return text;
}

} // namespace orvane::sandbox
