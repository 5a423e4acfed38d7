#include "update/UpdateSource.h"

#include "BuildDefaults.h"
#include "text/Text.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace orvane {

namespace {

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The host of "scheme://[user@]host[:port][/...]", lowercase; empty when there is none.
std::string hostOf(std::string_view address)
{
    const std::size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos) {
        return {};
    }
    std::string_view rest = address.substr(schemeEnd + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) {
        rest = rest.substr(at + 1);
    }
    if (rest.starts_with('[')) {
        const std::size_t close = rest.find(']');
        return close == std::string_view::npos ? std::string() : lower(rest.substr(0, close + 1));
    }
    return lower(rest.substr(0, rest.find(':')));
}

bool isDottedLoopback(std::string_view host)
{
    // Four decimal parts, the first 127.
    int parts = 0;
    std::size_t start = 0;
    while (start <= host.size()) {
        const std::size_t end = std::min(host.find('.', start), host.size());
        const std::string_view part = host.substr(start, end - start);
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit) ||
            std::stoi(std::string(part)) > 255 || (parts == 0 && part != "127")) {
            return false;
        }
        ++parts;
        start = end + 1;
    }
    return parts == 4;
}

} // namespace

bool isLoopbackAddress(std::string_view address)
{
    const std::string lowered = lower(address);
    if (!lowered.starts_with("http://") && !lowered.starts_with("https://")) {
        return false;
    }
    const std::string host = hostOf(address);
    return host == "localhost" || host == "[::1]" || isDottedLoopback(host);
}

bool updateSourceTrusted(std::string_view publicKeyHex, std::string_view address)
{
    if (lower(publicKeyHex) != lower(build::kSandboxUpdatePublicKey)) {
        return true;
    }
    return isLoopbackAddress(address);
}

} // namespace orvane
