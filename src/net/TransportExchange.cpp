// The exchange behind the transports: hop by hop on libcurl.
#include "net/TransportExchange.h"

#include "net/Cookies.h"
#include "net/CurlHop.h"
#include "net/ExchangeHop.h"
#include "net/TransferControls.h"
#include "net/TransferObserver.h"
#include "net/Transport.h"
#include "text/Text.h"

#include <algorithm>
#include <chrono>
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

HttpResponse failedExchange(ExchangeFailure failure)
{
    HttpResponse response;
    response.failure = failure;
    return response;
}

bool exchangeCancelled(const std::stop_token& stop)
{
    return stop.stop_requested() || transfer::cancelled();
}

std::string HttpResponse::headerText() const
{
    std::string text;
    for (const std::string& line : headerLines) {
        text += line + "\r\n";
    }
    return text;
}

std::string HttpResponse::rawHead() const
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

namespace {

// Follows the redirects of an exchange whose first hop is ready.
HttpResponse followHops(const HttpRequest& request, const TransportProfile& profile, Hop hop,
                        UrlOrigin origin)
{
    const PhaseTimeouts& timeouts = hop.timeouts;
    const long totalSeconds = timeouts.totalSeconds > 0
                                  ? timeouts.totalSeconds
                                  : 4 * std::max(timeouts.connectSeconds, timeouts.stallSeconds);
    const ExchangeClock::time_point deadline = ExchangeClock::now() + std::chrono::seconds(totalSeconds);
    const bool carryCookies = profile.carriesCookies(request);

    curl::HopRunner viaCurl;
    for (int redirects = 0;; ++redirects) {
        HttpResponse answer = viaCurl.perform(hop, request, deadline);
        if (answer.failure != ExchangeFailure::None || request.noRedirect ||
            !isFollowedStatus(answer.status)) {
            return answer;
        }
        const std::string target = viaCurl.redirectTarget();
        if (target.empty()) {
            return answer; // a redirect status without a usable Location is the answer itself
        }
        const std::optional<UrlOrigin> next = webOrigin(target);
        if (!next || redirects == kMaxRedirects || (origin.scheme == "https" && next->scheme == "http")) {
            return failedExchange(ExchangeFailure::NoAnswer);
        }

        const bool toGet = (answer.status == 303 && hop.method != HttpMethod::Head) ||
                           ((answer.status == 301 || answer.status == 302) && hop.method == HttpMethod::Post);
        if (toGet) {
            hop.method = HttpMethod::Get;
            hop.sendBody = false;
        }
        const bool sameOrigin = *next == origin;
        if (!sameOrigin) {
            // Credentials, cookies and the page the request came from belong to the server they
            // were given for; another server learns none of them.
            hop.serverUser.clear();
            hop.serverPassword.clear();
            for (const char* name : {"Cookie", "Authorization", "Referer"}) {
                hop.headers.remove(name);
            }
        }
        if (carryCookies && sameOrigin) {
            const std::string received = gatherReceivedCookies(normalizeSetCookie(answer.headerText()));
            if (!received.empty()) {
                std::string cookies = hop.headers.valueOf("Cookie");
                hop.headers.set("Cookie", mergeCookies(cookies, received));
            }
        }
        hop.url = target;
        origin = *next;
    }
}

HttpResponse unobservedExchange(const HttpRequest& request, const TransportProfile& profile)
{
    Hop hop;
    hop.url = wireUrl(request.url);
    const std::optional<UrlOrigin> origin = webOrigin(hop.url);
    if (!origin) {
        return profile.shape(request, failedExchange(ExchangeFailure::BadUrl));
    }
    if (const ExchangeFailure refused = profile.firstHop(request, hop); refused != ExchangeFailure::None) {
        return profile.shape(request, failedExchange(refused));
    }
    hop.sendBody = hop.sendBody || hop.method == HttpMethod::Post || hop.method == HttpMethod::Put;
    hop.headers.remove("Content-Length"); // the body's framing is the exchange's own
    hop.headers.remove("Transfer-Encoding");
    hop.anyAuthScheme = profile.anyAuthScheme;
    // Read-only requests may use (and leave) kept connections; a changing one takes its own.
    hop.ownConnection = request.kind == RequestKind::Changing;
    hop.timeouts = request.phaseTimeouts.value_or(profile.timeouts(request.timeoutSeconds));
    if (exchangeCancelled(request.stop)) {
        return profile.shape(request, failedExchange(ExchangeFailure::Cancelled));
    }
    return profile.shape(request, followHops(request, profile, std::move(hop), *origin));
}

} // namespace

HttpResponse exchange(const HttpRequest& request, const TransportProfile& profile)
{
    const auto started = std::chrono::steady_clock::now();
    HttpResponse response = unobservedExchange(request, profile);
    reportTransfer(
        {request.url, request.method, request.kind, response.failure, response.status, response.body.size(),
         std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)});
    return response;
}

} // namespace orvane
