#pragma once
// The sandbox's control calls of the docking, record and submission areas, for tests that set
// the platform's side up (dealers' dockings and supply, the markup rule, seeded records, approved
// submissions). Pairs and answers are UTF-8, as the control endpoint takes and gives them.
#include "net/Transport.h"
#include "support/SandboxProcess.h"
#include "text/Text.h"

#include <string>
#include <utility>
#include <vector>

namespace orvane::sandboxtest {

struct ControlAnswer {
    int status = 0;
    std::string text; // UTF-8, without the final line break
};

using ControlPairs = std::vector<std::pair<std::string, std::string>>;

// POST /control/<name> with the pairs as a form body; get is true for GET without a body.
inline ControlAnswer control(const support::SandboxProcess& sandbox, const std::string& name,
                             const ControlPairs& pairs = {}, bool get = false)
{
    std::string body;
    for (const auto& [key, value] : pairs) {
        body += (body.empty() ? "" : "&") + key + "=" + urlEncode(value, UrlSafe::KeepSafe, UrlBytes::AsIs);
    }
    HttpRequest request;
    request.url = sandbox.controlUrl() + name;
    request.method = get ? HttpMethod::Get : HttpMethod::Post;
    request.body = body;
    const HttpResponse response = requestObjectTransport(request);
    std::string text = response.body;
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return {response.status, text};
}

// The lines of a GET listing, each cut at its tabs, in GBK like the rest of the tests.
inline std::vector<std::vector<std::string>> controlListing(const support::SandboxProcess& sandbox,
                                                            const std::string& name)
{
    std::vector<std::vector<std::string>> lines;
    for (const std::string& line : splitText(utf8ToGbk(control(sandbox, name, {}, true).text), "\n")) {
        lines.push_back(splitText(line, "\t"));
    }
    return lines;
}

} // namespace orvane::sandboxtest
