#include "member/OpenIdBinding.h"

#include "text/Text.h"

namespace orvane {

namespace {

std::string component(std::string_view text)
{
    return urlEncode(text, UrlSafe::KeepSafe, UrlBytes::AsIs);
}

std::string openIdRequest(const PlatformClient& client, RequestKind kind, const char* type)
{
    return client.formOnSession(kind, "?t=openid", {{"type", type}, {"zh", client.credentials().account}},
                                HttpMethod::Get);
}

} // namespace

std::string openIdBindingAddress(std::string_view brokerBase, std::string_view returnBase,
                                 std::string_view account)
{
    const std::string returnAddress = std::string(returnBase) + "/openid.php?zh=" + component(account);
    return std::string(brokerBase) + "/api/api/getOpenid?redirect_uri=" + component(returnAddress);
}

std::string openIdQrAddress(std::string_view qrImageBase, std::string_view bindingAddress)
{
    return std::string(qrImageBase) +
           "/api.php?text=" + urlEncode(bindingAddress, UrlSafe::EncodeAll, UrlBytes::AsIs);
}

void startOpenIdBinding(const PlatformClient& client)
{
    openIdRequest(client, RequestKind::Changing, "set");
}

bool isOpenIdBoundAnswer(std::string_view answer)
{
    return trim(answer) == "1";
}

bool queryOpenIdBound(const PlatformClient& client)
{
    return isOpenIdBoundAnswer(openIdRequest(client, RequestKind::ReadOnly, "query"));
}

} // namespace orvane
