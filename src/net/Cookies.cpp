// Cookie gathering and merging shared by the three transports.
#include "net/Cookies.h"

#include "net/Transport.h"
#include "net/TransportHeaders.h"
#include "text/Text.h"

#include <utility>
#include <vector>

namespace orvane {
namespace {

constexpr std::string_view kSetCookie = "Set-Cookie";
constexpr std::string_view kSetCookieColon = "Set-Cookie:";

struct CookiePair {
    std::string name;
    std::string value;
};

CookiePair splitPair(std::string_view piece)
{
    const std::size_t eq = piece.find('=');
    if (eq == std::string_view::npos) {
        return {trim(piece), {}};
    }
    return {trim(piece.substr(0, eq)), std::string(piece.substr(eq + 1))};
}

} // namespace

std::string normalizeSetCookie(std::string_view headerText)
{
    std::string out(headerText);
    for (std::size_t at = findNoCase(out, kSetCookie); at != std::string::npos;
         at = findNoCase(out, kSetCookie, at + kSetCookie.size())) {
        out.replace(at, kSetCookie.size(), kSetCookie);
    }
    return out;
}

std::string gatherReceivedCookies(std::string_view headerText)
{
    std::string gathered;
    for (const std::string& line : splitText(headerText, "\r\n")) {
        // Only Set-Cookie header lines count: another header that merely mentions the name (such
        // as "Access-Control-Expose-Headers: Set-Cookie") carries no cookie.
        if (!line.starts_with(kSetCookieColon)) {
            continue;
        }
        std::string_view rest = std::string_view(line).substr(kSetCookieColon.size());
        rest = rest.substr(0, rest.find(';'));
        gathered += trim(rest);
        gathered += "; ";
    }
    if (!gathered.empty()) {
        gathered.resize(gathered.size() - 2);
    }
    return gathered;
}

std::string mergeCookies(std::string& cookies, std::string_view received)
{
    cookies = removeAll(cookies, " ");
    const std::string newCookies = removeAll(received, " ");
    if (newCookies.empty()) {
        return cookies;
    }

    std::vector<CookiePair> list;
    for (const std::string& piece : splitText(cookies, ";")) {
        list.push_back(splitPair(piece));
    }
    for (const std::string& piece : splitText(newCookies, ";")) {
        CookiePair pair = splitPair(piece);
        bool replaced = false;
        for (CookiePair& kept : list) {
            if (kept.name == pair.name) {
                kept.value = pair.value;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            list.push_back(std::move(pair));
        }
    }

    std::string merged;
    for (const CookiePair& pair : list) {
        if (pair.name.empty() || pair.value.empty() || pair.value == "deleted") {
            continue;
        }
        merged += pair.name + "=" + pair.value + ";";
    }
    cookies = replaceAll(merged, ";;", ";");
    return cookies;
}

} // namespace orvane
