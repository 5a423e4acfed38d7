#pragma once
// Cookie texts of the transports: the Set-Cookie lines of an answer's header text and the cookie
// list a caller carries from call to call (mergeCookies, declared in Transport.h).
#include <string>
#include <string_view>

namespace orvane {

// Rewrites every "Set-Cookie", in any letter case, as "Set-Cookie".
std::string normalizeSetCookie(std::string_view headerText);

// The name=value pairs of the Set-Cookie lines of a CR LF separated header text (already
// normalised), joined with "; "; empty when there are none. Attributes after the first ";" of a
// line are dropped.
std::string gatherReceivedCookies(std::string_view headerText);

} // namespace orvane
