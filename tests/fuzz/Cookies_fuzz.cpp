// The cookie texts of the transports: Set-Cookie lines of an arbitrary header text, merged into an
// arbitrary cookie list. Input: header text, zero byte, cookie list.
#include "net/Cookies.h"

#include "FuzzSupport.h"
#include "net/Transport.h"
#include "text/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    const std::vector<std::string_view> parts = fuzz::splitInput(fuzz::asText(data, size), 2);
    const std::string_view headers = parts[0];

    const std::string normalized = normalizeSetCookie(headers);
    fuzz::require(normalized.size() == headers.size(), "normalising keeps the length", headers, normalized);
    const std::string received = gatherReceivedCookies(normalized);
    fuzz::require(received.find("\r\n") == std::string::npos, "gathered cookies are one line", headers,
                  received);

    std::string cookies(parts[1]);
    const std::string merged = mergeCookies(cookies, received);
    fuzz::require(merged == cookies, "the merged list is kept", merged, cookies);
    fuzz::require(merged.find(' ') == std::string::npos, "a merged list has no spaces", merged);
    // A list that received nothing is kept as it was (less its spaces); a merged one is rebuilt.
    if (!removeAll(received, " ").empty())
        fuzz::require(!contains(merged, ";;"), "a merged list has no empty pairs", merged);
    // A list the client built itself (merged from nothing, so no name twice) takes the same cookies
    // only once. (A list given with a name twice keeps the later pairs of that name.)
    std::string own;
    mergeCookies(own, parts[1]);
    mergeCookies(own, received);
    std::string again = own;
    mergeCookies(again, received);
    fuzz::require(again == own, "merging is idempotent", own, again);
    return 0;
}
