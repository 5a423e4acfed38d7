/*
 * Splits an http URL into host, port and request target, and turns a redirect's Location into the
 * text of an absolute URL. Parsing is all or nothing: the first part outside the accepted form
 * ends it with nullopt, so a caller never sees a half-filled result. Resolution works on text
 * alone: it joins the base's origin and path to the reference and leaves dot segments and the
 * check of the result to a later parse. Nothing is kept between calls.
 */
#include "api/PlainUrl.h"

#include "api/Text.h"

#include <algorithm>

namespace orvane {
namespace {

constexpr std::string_view kHttp = "http://";

// Bytes from 0x80 up fail whether char is signed or not: they are negative in one case and above
// 0x7f in the other.
bool isPrintable(char c)
{
    return c > ' ' && c < '\x7f';
}

// Having no "@" or "[" here is what turns away user info and IPv6 literals.
bool isHostChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::optional<std::uint16_t> parsePort(std::string_view text)
{
    // Five digits hold the value to 99999, so the sum below cannot overflow. Leading zeros count
    // as digits: "00080" is port 80, "000080" is refused.
    if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), isDecimalDigit)) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char c : text) {
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    // The range is checked before the cast, which would otherwise wrap 65616 round to 80.
    if (value == 0 || value > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

// True when the reference starts with a scheme ("name:"), as an absolute URL does.
bool hasScheme(std::string_view reference)
{
    // The first colon decides: in "/a:b" a slash precedes it, so the reference is relative.
    const std::size_t colon = reference.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return false;
    }
    const auto isSchemeChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDecimalDigit(c) || c == '+' ||
               c == '-' || c == '.';
    };
    return std::all_of(reference.begin(), reference.begin() + static_cast<std::ptrdiff_t>(colon),
                       isSchemeChar);
}

// A path with its "." and ".." segments removed (RFC 3986, 5.2.4), as a URL resolver does.
std::string withoutDotSegments(std::string_view path)
{
    std::string in(path);
    std::string out;
    // Each pass shortens the input, so the loop ends. For "/a/b/../c" the output grows to "/a/b",
    // ".." cuts it back to "/a", and "/c" makes it "/a/c".
    while (!in.empty()) {
        if (in.starts_with("../")) {
            in.erase(0, 3);
        } else if (in.starts_with("./")) {
            in.erase(0, 2);
        } else if (in.starts_with("/./")) {
            in.erase(0, 2);
        } else if (in == "/.") {
            in = "/";
        } else if (in.starts_with("/../") || in == "/..") {
            in = in.size() == 3 ? std::string("/") : in.substr(3);
            // With no segment left to drop the output stays empty, so "/../a" becomes "/a".
            const std::size_t last = out.rfind('/');
            out.erase(last == std::string::npos ? 0 : last);
        } else if (in == "." || in == "..") {
            in.clear();
        } else {
            const std::size_t next = in.find('/', 1);
            const std::size_t length = next == std::string::npos ? in.size() : next;
            out.append(in, 0, length);
            in.erase(0, length);
        }
    }
    return out;
}

} // namespace

std::string PlainUrl::authority() const
{
    return port == 80 ? host : host + ":" + std::to_string(port);
}

std::string PlainUrl::text() const
{
    return std::string(kHttp) + authority() + target;
}

std::optional<PlainUrl> parsePlainUrl(std::string_view url)
{
    if (!url.starts_with(kHttp)) {
        return std::nullopt;
    }
    url.remove_prefix(kHttp.size());
    // The fragment goes first, so its bytes are not checked and a "/" or "?" inside it splits
    // nothing.
    if (const std::size_t hash = url.find('#'); hash != std::string_view::npos) {
        url = url.substr(0, hash);
    }
    if (!std::all_of(url.begin(), url.end(), isPrintable)) {
        return std::nullopt;
    }
    // npos is the largest value, so min picks whichever mark exists. "h?x=1" splits into "h" and
    // "?x=1", and its target becomes "/?x=1".
    const std::size_t authorityEnd = std::min(url.find('/'), url.find('?'));
    const std::string_view authority = url.substr(0, authorityEnd);
    const std::string_view rest = authorityEnd == std::string_view::npos ? "" : url.substr(authorityEnd);

    PlainUrl parsed;
    const std::size_t colon = authority.find(':');
    parsed.host = authority.substr(0, colon);
    if (parsed.host.empty() || !std::all_of(parsed.host.begin(), parsed.host.end(), isHostChar)) {
        return std::nullopt;
    }
    if (colon != std::string_view::npos) {
        const std::optional<std::uint16_t> port = parsePort(authority.substr(colon + 1));
        if (!port) {
            return std::nullopt;
        }
        parsed.port = *port;
    }
    const std::size_t question = rest.find('?');
    if (question != std::string_view::npos && question + 1 == rest.size()) {
        return std::nullopt; // libcurl drops an empty query; leave such a URL to it
    }
    const std::string_view path = rest.substr(0, question);
    parsed.target = path.empty() ? std::string("/") : withoutDotSegments(path);
    if (parsed.target.empty()) {
        parsed.target = "/";
    }
    // The query joins after the dot segments are removed, so "/../" inside a query survives.
    if (question != std::string_view::npos) {
        parsed.target += rest.substr(question);
    }
    return parsed;
}

std::optional<std::string> resolvePlainLocation(const PlainUrl& base, std::string_view location)
{
    const std::string reference = trim(location);
    // The view now points into the local string, so every return below has to build a string of
    // its own.
    location = reference;
    if (location.empty() || !std::all_of(location.begin(), location.end(), isPrintable)) {
        return std::nullopt;
    }
    if (hasScheme(location)) {
        return std::string(location);
    }
    if (location.starts_with("//")) {
        return "http:" + std::string(location);
    }
    const std::string origin = std::string(kHttp) + base.authority();
    if (location.front() == '/') {
        return origin + std::string(location);
    }
    const std::string_view basePath = std::string_view(base.target).substr(0, base.target.find('?'));
    if (location.front() == '?') {
        return origin + std::string(basePath) + std::string(location);
    }
    if (location.front() == '#') {
        return origin + base.target;
    }
    // The last path segment gives way to the reference: "d" against "/a/b?c=1" gives "/a/d".
    const std::string_view directory = basePath.substr(0, basePath.rfind('/') + 1);
    return origin + std::string(directory) + std::string(location);
}

} // namespace orvane
