// MD5 digests as hexadecimal text, computed with OpenSSL's EVP interface.
#include "api/Text.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace orvane {

std::string md5Hex(std::string_view bytes, HexCase hexCase, Md5Length length)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &digestLength) != 1) {
        return {};
    }
    std::string hex = hexEncode(std::string_view(reinterpret_cast<const char*>(digest), digestLength));
    if (hexCase == HexCase::Lower) {
        std::transform(hex.begin(), hex.end(), hex.begin(), [](unsigned char c) { return std::tolower(c); });
    }
    return length == Md5Length::Middle16 ? hex.substr(8, 16) : hex;
}

} // namespace orvane
