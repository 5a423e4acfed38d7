#include "member/Referral.h"

#include "text/Text.h"

namespace orvane {

std::optional<ReferralFigures> parseReferralFigures(std::string_view answer)
{
    if (answer.empty() || answer.starts_with('0') || !contains(answer, "/")) {
        return std::nullopt;
    }
    const std::vector<std::string> pieces = splitText(answer, "/");
    if (pieces.size() != 2) {
        return std::nullopt;
    }
    return ReferralFigures{pieces[0], pieces[1]};
}

std::optional<ReferralFigures> requestReferralFigures(const PlatformClient& client)
{
    const Credentials& credentials = client.credentials();
    const Params params{
        {"t", "tuiguang"}, {"zh", credentials.account}, {"mm", credentials.password}, {"type", "info"}};
    return parseReferralFigures(
        referralAnswer(client.sealedOnRequestObject(RequestKind::ReadOnly, params), client.salt()));
}

std::string referralLink(std::string_view accountApiBase, std::string_view account)
{
    std::string host;
    const std::size_t slashes = accountApiBase.find("//");
    if (slashes != std::string_view::npos) {
        const std::size_t end = accountApiBase.find('/', slashes + 2);
        if (end != std::string_view::npos) {
            host = replaceAll(accountApiBase.substr(slashes + 2, end - slashes - 2), "api", "www");
        }
    }
    const std::string scheme = accountApiBase.starts_with("https://") ? "https://" : "http://";
    return scheme + host + "/reg/?action=" + urlEncode(account, UrlSafe::KeepSafe, UrlBytes::AsIs);
}

} // namespace orvane
