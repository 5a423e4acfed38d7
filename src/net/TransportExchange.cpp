// The exchange behind the three transports: hop by hop on libcurl.
#include "net/TransportExchange.h"

#include "net/Cookies.h"
#include "net/CurlHop.h"
#include "net/ExchangeHop.h"
#include "net/TransferControls.h"
#include "net/Transport.h"
#include "text/Text.h"

#include <algorithm>
#include <optional>

namespace orvane {
namespace {

constexpr int kMaxRedirects = 10; // the Windows stacks' default

// A URL goes out as UTF-8 with every non-ASCII byte and every space percent-encoded, as the
// Windows stacks send a GBK URL.
std::string wireUrl(std::string_view url)
{
    const bool wide = std::any_of(url.begin(), url.end(), [](char c) { return (c & 0x80) != 0; });
    const std::string text = wide ? gbkToUtf8(url) : std::string(url);
    constexpr std::string_view hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || byte == ' ') {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

// The origin of an absolute http or https URL; nothing for anything else.
std::optional<UrlOrigin> webOrigin(const std::string& url)
{
    return curl::webOrigin(url);
}

bool isFollowedStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

ExchangeResult failedExchange(ExchangeFailure failure)
{
    ExchangeResult result;
    result.failure = failure;
    return result;
}

bool exchangeCancelled(const std::stop_token& stop)
{
    return stop.stop_requested() || transfer::cancelled();
}

std::string ExchangeResult::headerText() const
{
    std::string text;
    for (const std::string& line : headerLines) {
        text += line + "\r\n";
    }
    return text;
}

std::string ExchangeResult::rawHead() const
{
    return statusLine + "\r\n" + headerText() + "\r\n";
}

bool isWebUrl(std::string_view url)
{
    return webOrigin(wireUrl(url)).has_value();
}

const char* methodName(HttpMethod method)
{
    switch (method) {
    case HttpMethod::Post:
        return "POST";
    case HttpMethod::Head:
        return "HEAD";
    case HttpMethod::Put:
        return "PUT";
    case HttpMethod::Get:
        break;
    }
    return "GET";
}

ExchangeResult exchange(const ExchangeRequest& request)
{
    Hop hop{wireUrl(request.url),
            request.method,
            request.sendBody || request.method == HttpMethod::Post || request.method == HttpMethod::Put,
            request.headers,
            request.serverUser,
            request.serverPassword};
    hop.headers.remove("Content-Length"); // the body's framing is the exchange's own
    hop.headers.remove("Transfer-Encoding");
    std::optional<UrlOrigin> origin = webOrigin(hop.url);
    if (!origin) {
        return failedExchange(ExchangeFailure::BadUrl);
    }
    if (exchangeCancelled(request.stop)) {
        return failedExchange(ExchangeFailure::Cancelled);
    }
    const PhaseTimeouts& timeouts = request.timeouts;
    const long totalSeconds = timeouts.totalSeconds > 0
                                  ? timeouts.totalSeconds
                                  : 4 * std::max(timeouts.connectSeconds, timeouts.stallSeconds);
    const ExchangeClock::time_point deadline = ExchangeClock::now() + std::chrono::seconds(totalSeconds);

    curl::HopRunner viaCurl;
    for (int redirects = 0;; ++redirects) {
        HopOutcome outcome = viaCurl.perform(hop, request, deadline);
        ExchangeResult& result = outcome.result;
        if (result.failure != ExchangeFailure::None || !request.followRedirects ||
            !isFollowedStatus(result.status)) {
            return std::move(result);
        }
        const std::string& target = outcome.redirectTarget;
        if (target.empty()) {
            return std::move(result); // a redirect status without a usable Location is the answer itself
        }
        const std::optional<UrlOrigin> next = webOrigin(target);
        if (!next || redirects == kMaxRedirects || (origin->scheme == "https" && next->scheme == "http")) {
            return failedExchange(ExchangeFailure::NoAnswer);
        }

        const bool toGet = (result.status == 303 && hop.method != HttpMethod::Head) ||
                           ((result.status == 301 || result.status == 302) && hop.method == HttpMethod::Post);
        if (toGet) {
            hop.method = HttpMethod::Get;
            hop.sendBody = false;
        }
        const bool sameOrigin = *next == *origin;
        if (!sameOrigin) {
            // Credentials, cookies and the page the request came from belong to the server they
            // were given for; another server learns none of them.
            hop.serverUser.clear();
            hop.serverPassword.clear();
            for (const char* name : {"Cookie", "Authorization", "Referer"}) {
                hop.headers.remove(name);
            }
        }
        if (request.carryCookies && sameOrigin) {
            const std::string received = gatherReceivedCookies(normalizeSetCookie(result.headerText()));
            if (!received.empty()) {
                std::string cookies = hop.headers.valueOf("Cookie");
                hop.headers.set("Cookie", mergeCookies(cookies, received));
            }
        }
        hop.url = target;
        origin = next;
    }
}

} // namespace orvane
