#pragma once
// Binding the account to a WeChat OpenID: the address its QR code carries (the broker, which
// returns to the platform with the user's OpenID), the request that starts a binding and the
// query that tells when it exists.
#include "protocol/PlatformClient.h"

#include <string>
#include <string_view>

namespace orvane {

// broker + "/api/api/getOpenid?redirect_uri=" + the return address percent-encoded as a URL
// component, as the QR code carries it; the return address is returnBase + "/openid.php?zh=" +
// the account encoded so too (GBK bytes, as the platform reads them). Left unencoded, the "?" of
// the return address would be a second "?" in the broker's address, which servers may refuse.
std::string openIdBindingAddress(std::string_view brokerBase, std::string_view returnBase,
                                 std::string_view account);
// The QR-image service's picture of the binding address: qrImageBase + "/api.php?text=" + every
// byte of the address as "%XX".
std::string openIdQrAddress(std::string_view qrImageBase, std::string_view bindingAddress);

// Starts a binding; the answer is not looked at.
void startOpenIdBinding(const PlatformClient& client);
// Whether the platform answers exactly "1" (surrounding line breaks and spaces aside). A
// transport failure counts as not yet bound.
bool isOpenIdBoundAnswer(std::string_view answer);
bool queryOpenIdBound(const PlatformClient& client);

} // namespace orvane
