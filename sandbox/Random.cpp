#include "Random.h"

#include <sodium.h>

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

} // namespace orvane::sandbox
