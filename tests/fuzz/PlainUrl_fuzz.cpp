// The URLs the client's own HTTP exchange sends and the redirect targets it resolves. Input: a URL,
// zero byte, a Location.
#include "api/PlainUrl.h"

#include "FuzzSupport.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    const std::vector<std::string_view> parts = fuzz::splitInput(fuzz::asText(data, size), 2);
    const auto printable = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < '\x7f'; });
    };

    const std::optional<PlainUrl> url = parsePlainUrl(parts[0]);
    if (!url)
        return 0;
    fuzz::require(!url->host.empty() && url->port != 0, "a taken URL names a server", parts[0]);
    fuzz::require(url->target.starts_with('/'), "the request target is a path", parts[0], url->target);
    fuzz::require(printable(url->target), "the request target is printable ASCII", parts[0], url->target);
    const std::string path = url->target.substr(0, url->target.find('?'));
    fuzz::require(path.find("/./") == std::string::npos && path.find("/../") == std::string::npos &&
                      !path.ends_with("/.") && !path.ends_with("/.."),
                  "no dot segments are left in the path", parts[0], path);
    // What the URL becomes parses to itself.
    const std::optional<PlainUrl> again = parsePlainUrl(url->text());
    fuzz::require(again && again->text() == url->text(), "a taken URL reads back the same", parts[0],
                  url->text());

    if (const std::optional<std::string> target = resolvePlainLocation(*url, parts[1]))
        fuzz::require(printable(*target), "a resolved target is printable ASCII", parts[1], *target);
    return 0;
}
