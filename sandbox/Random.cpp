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

std::string randomCode(std::size_t length)
{
    constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string code;
    code.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        code += kAlphabet[randombytes_uniform(static_cast<std::uint32_t>(kAlphabet.size()))];
    }
    return code;
}

} // namespace orvane::sandbox
