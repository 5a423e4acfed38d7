#pragma once
// The signature of the public-docking search and markup requests: md5 of the account, "-" and
// a slice of md5(account API base "-" salt). The base is the one the client sent the request to,
// which a login may have changed; salt, query key, offset and length are platform settings.
#include "protocol/PlatformConfig.h"

#include <string>
#include <string_view>

namespace orvane::sandbox {

// 32 lowercase hex digits, over the bytes of base and account as sent.
std::string publicSignature(const PlatformConfig& config, std::string_view accountBase,
                            std::string_view account);

} // namespace orvane::sandbox
