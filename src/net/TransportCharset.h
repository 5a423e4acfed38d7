#pragma once
// The body text SessionTransport returns: the body bytes up to the first zero, decoded again with
// the charset an HTML meta tag near the start names (when that is not GBK), in GBK.
#include <string>
#include <string_view>

namespace orvane {

std::string htmlBodyText(std::string_view body);

} // namespace orvane
