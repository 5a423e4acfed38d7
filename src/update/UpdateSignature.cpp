#include "update/UpdateSignature.h"

#include <sodium.h>

#include <fstream>
#include <iterator>
#include <string>

namespace orvane {

bool verifyFileSignature(const std::filesystem::path& file, std::string_view signature,
                         std::string_view publicKeyHex)
{
    if (sodium_init() < 0 || signature.size() != crypto_sign_BYTES ||
        publicKeyHex.size() != 2 * crypto_sign_PUBLICKEYBYTES) {
        return false;
    }
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    std::size_t keyLength = 0;
    const char* hexEnd = nullptr;
    if (sodium_hex2bin(publicKey, sizeof publicKey, publicKeyHex.data(), publicKeyHex.size(), nullptr,
                       &keyLength, &hexEnd) != 0 ||
        keyLength != sizeof publicKey || hexEnd != publicKeyHex.data() + publicKeyHex.size()) {
        return false;
    }

    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return false;
    }
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                       reinterpret_cast<const unsigned char*>(content.data()), content.size(),
                                       publicKey) == 0;
}

} // namespace orvane
