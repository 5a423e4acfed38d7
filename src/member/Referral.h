#pragma once
// The referral figures (accounts recruited, rebates earned) and the personal registration link.
#include "protocol/PlatformClient.h"

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

struct ReferralFigures {
    std::string count;
    std::string balance;
};

// "<count>/<balance>". An empty answer, one that begins with "0" (a refusal, or nobody recruited
// yet) and one that is not exactly two pieces around "/" change nothing: nullopt.
std::optional<ReferralFigures> parseReferralFigures(std::string_view answer);
std::optional<ReferralFigures> requestReferralFigures(const PlatformClient& client);

// The registration link of the account: the scheme of the account API base (https stays https),
// its host with every "api" replaced by "www" (empty when the base has no "//" or no "/" after
// it), "/reg/?action=" and the account percent-encoded as a URL component (GBK bytes).
std::string referralLink(std::string_view accountApiBase, std::string_view account);

} // namespace orvane
