#pragma once
// Absolute http URLs of the plain form the client's own HTTP/1.1 exchange sends, and redirect
// targets resolved against one. What lies outside that form (https, user info, IPv6 literals,
// upper-case host names, bytes outside printable ASCII, an empty query) is left to libcurl's URL
// parser, so that a URL both parsers take is never read two ways.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

struct PlainUrl {
    std::string host; // a lower-case name or an IPv4 address
    std::uint16_t port = 80;
    std::string target; // path (dot segments removed) and query: "/a/b?c=1"

    std::string authority() const; // "host", or "host:port" for a port other than 80
    std::string text() const;      // "http://" + authority() + target
};

// The URL when it is an absolute http URL of the plain form (its fragment dropped).
std::optional<PlainUrl> parsePlainUrl(std::string_view url);

// A redirect's Location taken against the URL that answered it: an absolute reference as it
// stands, a relative one resolved. Nothing for a Location this resolver leaves to libcurl's.
std::optional<std::string> resolvePlainLocation(const PlainUrl& base, std::string_view location);

} // namespace orvane
