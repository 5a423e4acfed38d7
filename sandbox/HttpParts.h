#pragma once
// Pieces of an HTTP request that the API paths, the outside services and the control endpoint
// read alike.
#include <string>

namespace httplib {
struct Request;
}

namespace orvane::sandbox {

struct SandboxSettings;

// A regular expression matching exactly path: the HTTP library matches paths by pattern.
std::string literalPattern(const std::string& path);
// The query of the request's target, undecoded; "" when it has none.
std::string queryOf(const httplib::Request& request);
// "http://host:port" as the client addressed the sandbox, so the addresses the sandbox hands out
// (the login's account base, payment and QR addresses) lead back to it; the listening address when
// the Host header is missing or odd.
std::string originOf(const httplib::Request& request, const SandboxSettings& settings);
// The path of a base URL without its final "/": "http://h:1/qr" gives "/qr", "http://h:1" "".
std::string basePath(const std::string& url);
// The path of a page's URL, without query or fragment: "http://h/doc/?v=1" gives "/doc/", "http://h" "/".
std::string pagePath(const std::string& url);

} // namespace orvane::sandbox
