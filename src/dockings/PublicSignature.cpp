#include "dockings/PublicSignature.h"

#include "protocol/PlatformConfig.h"
#include "text/IntegerText.h"
#include "text/Text.h"

#include <algorithm>

namespace orvane {

SignatureRule signatureRuleOf(const PlatformConfig& config)
{
    return {config.publicSignatureSalt,
            static_cast<std::size_t>(std::max(0, readInteger(config.publicSignatureOffset))),
            static_cast<std::size_t>(std::max(0, readInteger(config.publicSignatureLength)))};
}

std::string publicSignature(const SignatureRule& rule, std::string_view accountBase, std::string_view account)
{
    const std::string first = md5Hex(std::string(accountBase) + "-" + rule.salt);
    // substr clamps a slice that would run past the digest.
    const std::string slice = first.substr(std::min(rule.offset, first.size()), rule.length);
    return md5Hex(std::string(account) + "-" + slice);
}

std::string signedQuery(std::string_view operation, std::string_view signatureKey, std::string_view signature)
{
    return "?s=" + std::string(operation) + "&" + std::string(signatureKey) + "=" + std::string(signature);
}

} // namespace orvane
