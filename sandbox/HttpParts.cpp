#include "HttpParts.h"

#include "Settings.h"

#include <httplib.h>

#include <algorithm>
#include <string_view>

namespace orvane::sandbox {

std::string literalPattern(const std::string& path)
{
    std::string pattern;
    for (const char c : path) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern;
}

std::string queryOf(const httplib::Request& request)
{
    const std::size_t question = request.target.find('?');
    return question == std::string::npos ? std::string() : request.target.substr(question + 1);
}

std::string originOf(const httplib::Request& request, const SandboxSettings& settings)
{
    const std::string host = request.get_header_value("Host");
    const bool plain =
        !host.empty() && host.size() <= 255 && std::all_of(host.begin(), host.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                   c == '-' || c == ':' || c == '[' || c == ']';
        });
    return plain ? "http://" + host : settings.listenOrigin;
}

std::string basePath(const std::string& url)
{
    const std::size_t scheme = url.find("://");
    const std::size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    std::string path = slash == std::string::npos ? std::string() : url.substr(slash);
    while (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string pagePath(const std::string& url)
{
    const std::size_t scheme = url.find("://");
    const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t end = url.find_first_of("?#", start);
    const std::string rest = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::size_t slash = rest.find('/');
    return slash == std::string::npos ? "/" : rest.substr(slash);
}

} // namespace orvane::sandbox
