// RequestObjectTransport: the request-object transport of the action and form requests. Any
// failure gives empty bytes; HTTP error statuses are answers like any other.
#include "net/Cookies.h"
#include "net/Transport.h"
#include "net/TransportExchange.h"
#include "text/Text.h"

namespace orvane {
namespace {

PhaseTimeouts requestObjectTimeouts(int seconds)
{
    if (seconds == -1) {
        return {60, 30}; // the request object's own defaults
    }
    if (seconds <= 0) {
        return {15, 15};
    }
    return {seconds, seconds};
}

// The header text with the default lines appended, each only when its name is missing.
std::string requestObjectHeaders(const HttpRequest& request)
{
    std::string text = request.headers;
    if (text.empty()) {
        text = "Accept: */*";
    } else if (!contains(text, "Accept:")) {
        text += "\r\nAccept: */*";
    }
    if (!contains(text, "Referer:")) {
        text += "\r\nReferer: " + request.url;
    }
    if (!contains(text, "Accept-Language:")) {
        text += "\r\nAccept-Language: zh-cn";
    }
    if (!contains(text, "User-Agent:")) {
        text += "\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
    }
    if (!contains(text, "Content-Type:")) {
        text += "\r\nContent-Type: application/x-www-form-urlencoded";
    }
    return text;
}

} // namespace

HttpResponse requestObjectTransport(const HttpRequest& request)
{
    ExchangeRequest exchangeRequest;
    exchangeRequest.url = request.url;
    exchangeRequest.kind = request.kind;
    exchangeRequest.method = request.method == HttpMethod::Put ? HttpMethod::Get : request.method;
    exchangeRequest.sendBody = exchangeRequest.method == HttpMethod::Post; // a GET goes out without a body
    exchangeRequest.body = request.bodyBytes.empty() ? request.body : request.bodyBytes;
    if (!request.cookies.empty()) {
        exchangeRequest.headers.set("Cookie", request.cookies);
    }
    setHeaderLines(exchangeRequest.headers,
                   requestObjectHeaders(request)); // lines without a name are left out
    exchangeRequest.followRedirects = !request.noRedirect;
    exchangeRequest.proxy = request.proxy;
    if (!request.proxy.empty() && !request.proxyUser.empty()) {
        // The credential flag names whom the credentials are for: 0 the server, otherwise the proxy.
        if (request.proxyCredentialFlag == 0) {
            exchangeRequest.serverUser = request.proxyUser;
            exchangeRequest.serverPassword = request.proxyPassword;
        } else {
            exchangeRequest.proxyUser = request.proxyUser;
            exchangeRequest.proxyPassword = request.proxyPassword;
        }
    }
    exchangeRequest.anyAuthScheme = true;
    exchangeRequest.timeouts = requestObjectTimeouts(request.timeoutSeconds);
    exchangeRequest.maxBodyBytes = request.maxAnswerBytes;
    exchangeRequest.stop = request.stop;

    ExchangeResult result = exchange(exchangeRequest);
    HttpResponse response;
    response.cookies = request.cookies;
    if (result.failure == ExchangeFailure::None) {
        response.body = std::move(result.body);
        response.headers = normalizeSetCookie(result.headerText());
        response.status = result.status;
        response.receivedCookies = gatherReceivedCookies(response.headers);
    }
    mergeCookies(response.cookies, response.receivedCookies);
    return response;
}

std::string requestObjectTransport(RequestKind kind, std::string_view url, HttpMethod method,
                                   std::string_view body, std::stop_token stop)
{
    HttpRequest request;
    request.url = url;
    request.kind = kind;
    request.method = method;
    request.body = body;
    request.stop = std::move(stop);
    return requestObjectTransport(request).body;
}

} // namespace orvane
