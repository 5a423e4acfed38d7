#include "update/UpdateSignature.h"

#include "files/OwnFiles.h"

#include <sodium.h>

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

    // The downloaded executable: a regular file, read without waiting on anything else.
    constexpr std::size_t kLargestClient = std::size_t{1} << 30;
    const FileRead read = readRegularFile(file, kLargestClient);
    if (read.outcome != FileRead::Outcome::Read) {
        return false;
    }
    const std::string& content = read.bytes;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                       reinterpret_cast<const unsigned char*>(content.data()), content.size(),
                                       publicKey) == 0;
}

} // namespace orvane
