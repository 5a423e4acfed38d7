#include "PublicSignature.h"

#include "text/Text.h"

namespace orvane::sandbox {

std::string publicSignature(const PlatformConfig& config, std::string_view accountBase,
                            std::string_view account)
{
    const std::string first = md5Hex(std::string(accountBase) + "-" + config.publicSignatureSalt);
    const std::string slice =
        first.substr(std::stoul(config.publicSignatureOffset), std::stoul(config.publicSignatureLength));
    return md5Hex(std::string(account) + "-" + slice);
}

} // namespace orvane::sandbox
