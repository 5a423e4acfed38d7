#pragma once
// The signature of the public-docking requests "?s=getxp" and "?s=shop": md5(account "-" slice),
// the slice being a fixed run of hex digits of md5(account API base "-" salt). Salt, query key,
// offset and length are values agreed with the server (platform.ini). Texts are GBK; digests are
// lowercase hex.
#include <string>
#include <string_view>

namespace orvane {

struct PlatformConfig;

struct SignatureRule {
    std::string salt;
    std::size_t offset = 0;
    std::size_t length = 0;
};

// The rule of the configuration; its offset and length are already validated there.
SignatureRule signatureRuleOf(const PlatformConfig& config);

// The base is the account API base in use (a login may have moved it).
std::string publicSignature(const SignatureRule& rule, std::string_view accountBase,
                            std::string_view account);

// "?s=<operation>&<key>=<signature>": the query of a signed request.
std::string signedQuery(std::string_view operation, std::string_view signatureKey,
                        std::string_view signature);

} // namespace orvane
