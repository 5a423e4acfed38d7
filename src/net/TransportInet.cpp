// InetTransport: the transport that fetches the QR-code images. Empty bytes on failure; a body
// that breaks off is returned as far as it arrived.
#include "net/Cookies.h"
#include "net/Transport.h"
#include "net/TransportExchange.h"
#include "text/Text.h"

namespace orvane {
namespace {

constexpr std::size_t kHeaderTextLimit = 5000;

PhaseTimeouts inetTimeouts(int seconds)
{
    return seconds > 0 ? PhaseTimeouts{seconds, seconds} : PhaseTimeouts{60, 30};
}

std::string inetHeaders(const HttpRequest& request)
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
    if (!contains(text, "Content-Type:")) {
        text += "\r\nContent-Type: application/x-www-form-urlencoded";
    }
    if (!request.cookies.empty()) {
        text += (contains(request.cookies, "Cookie:") ? "\r\n" : "\r\nCookie: ") + request.cookies;
    }
    return text;
}

} // namespace

HttpResponse inetTransport(const HttpRequest& request)
{
    HttpResponse response;
    response.cookies = request.cookies;
    response.requestHeaders = inetHeaders(request);

    ExchangeRequest exchangeRequest;
    exchangeRequest.url = request.url;
    exchangeRequest.kind = request.kind;
    exchangeRequest.method = request.method == HttpMethod::Put ? HttpMethod::Get : request.method;
    exchangeRequest.sendBody = exchangeRequest.method == HttpMethod::Post;
    exchangeRequest.body = request.bodyBytes.empty() ? request.body : request.bodyBytes;
    setHeaderLines(exchangeRequest.headers, response.requestHeaders); // lines without a name are left out
    // The caller's User-Agent line names the agent; otherwise the default one goes out.
    if (!exchangeRequest.headers.has("User-Agent")) {
        exchangeRequest.headers.set("User-Agent", "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)");
    }
    exchangeRequest.followRedirects = !request.noRedirect;
    exchangeRequest.carryCookies = !request.mergeCookies; // the merge flag switches the stack's cookies off
    exchangeRequest.proxy = request.proxy;
    exchangeRequest.timeouts = inetTimeouts(request.timeoutSeconds);
    exchangeRequest.maxBodyBytes = request.maxAnswerBytes;
    exchangeRequest.stop = request.stop;

    ExchangeResult result = exchange(exchangeRequest);
    if (!result.answered()) {
        return response;
    }
    response.body = std::move(result.body);
    response.headers = normalizeSetCookie(result.rawHead().substr(0, kHeaderTextLimit));
    response.status = result.status;
    response.receivedCookies = gatherReceivedCookies(response.headers);
    if (request.mergeCookies) {
        mergeCookies(response.cookies, response.receivedCookies);
    }
    return response;
}

} // namespace orvane
