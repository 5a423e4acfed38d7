// The transports as profiles of the one exchange: RequestObjectTransport (the action and form
// requests), SessionTransport (the sealed requests and the outside services), InetTransport (the
// QR-code images) and the file download. Each profile says which default header lines its
// requests get, its time-outs, its credentials, whether cookies a redirect sets go along, and the
// shape of its result. Whether a connection may be kept is the request's kind's to say.
#include "net/Cookies.h"
#include "net/Transport.h"
#include "net/TransportCharset.h"
#include "net/TransportExchange.h"
#include "text/Text.h"

namespace orvane {
namespace {

constexpr const char* kIeAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

std::string_view requestBody(const HttpRequest& request)
{
    return request.bodyBytes.empty() ? request.body : request.bodyBytes;
}

// PUT is SessionTransport's only; the other transports send a GET instead.
HttpMethod withoutPut(HttpMethod method)
{
    return method == HttpMethod::Put ? HttpMethod::Get : method;
}

bool carriesNoCookies(const HttpRequest&)
{
    return false;
}

// ---- RequestObjectTransport: any failure gives empty bytes; HTTP error statuses are answers.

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

// Appends the line "name: value" unless the text names it already.
void appendMissing(std::string& text, std::string_view name, std::string_view value)
{
    if (!contains(text, std::string(name) + ":")) {
        text.append("\r\n").append(name).append(": ").append(value);
    }
}

// The caller's header text with the default lines both browser-like transports begin with:
// Accept, Referer, Accept-Language, each only when its name is missing.
std::string withBrowserDefaults(const HttpRequest& request)
{
    std::string text = request.headers.empty() ? std::string("Accept: */*") : request.headers;
    appendMissing(text, "Accept", "*/*");
    appendMissing(text, "Referer", request.url);
    appendMissing(text, "Accept-Language", "zh-cn");
    return text;
}

// The header text with the default lines appended, each only when its name is missing.
std::string requestObjectHeaders(const HttpRequest& request)
{
    std::string text = withBrowserDefaults(request);
    appendMissing(text, "User-Agent", kIeAgent);
    appendMissing(text, "Content-Type", "application/x-www-form-urlencoded");
    return text;
}

ExchangeFailure requestObjectHop(const HttpRequest& request, Hop& hop)
{
    hop.method = withoutPut(request.method);
    hop.sendBody = hop.method == HttpMethod::Post; // a GET goes out without a body
    hop.body = requestBody(request);
    if (!request.cookies.empty()) {
        hop.headers.set("Cookie", request.cookies);
    }
    setHeaderLines(hop.headers, requestObjectHeaders(request)); // lines without a name are left out
    if (!request.proxy.empty() && !request.proxyUser.empty()) {
        const bool forServer = request.proxyCredentials == ProxyCredentials::ForServer;
        std::string& user = forServer ? hop.serverUser : hop.proxyUser;
        std::string& password = forServer ? hop.serverPassword : hop.proxyPassword;
        user = request.proxyUser;
        password = request.proxyPassword;
    }
    return ExchangeFailure::None;
}

HttpResponse requestObjectResult(const HttpRequest& request, HttpResponse answer)
{
    HttpResponse response;
    response.failure = answer.failure;
    response.cookies = request.cookies;
    if (answer.failure == ExchangeFailure::None) {
        response.body = std::move(answer.body);
        response.headers = normalizeSetCookie(answer.headerText());
        response.status = answer.status;
        response.receivedCookies = gatherReceivedCookies(response.headers);
    }
    mergeCookies(response.cookies, response.receivedCookies);
    return response;
}

// ---- SessionTransport: a failure leaves the text empty and names the failed step.

PhaseTimeouts sessionTimeouts(int seconds)
{
    return seconds < 1 ? PhaseTimeouts{30, 30} : PhaseTimeouts{seconds, seconds};
}

std::string sessionErrorText(ExchangeFailure failure)
{
    switch (failure) {
    case ExchangeFailure::BadUrl:
        return utf8ToGbk("701 解析URL地址失败!");
    case ExchangeFailure::NoSession:
        return utf8ToGbk("702 创建WinHttp会话失败!");
    case ExchangeFailure::Connect:
        return utf8ToGbk("703 创建WinHttp连接失败!");
    case ExchangeFailure::RequestSetup:
        return utf8ToGbk("704 创建WinHttp请求失败!");
    case ExchangeFailure::TimeoutSetup:
        return utf8ToGbk("705 设置超时时间失败!");
    case ExchangeFailure::CredentialSetup:
        return utf8ToGbk("707 设置代理凭证失败!");
    case ExchangeFailure::HeaderSetup:
        return utf8ToGbk("710 设置协议头失败!");
    case ExchangeFailure::Send:
        return utf8ToGbk("711 发送请求失败!");
    case ExchangeFailure::NoAnswer:
    case ExchangeFailure::TimedOut:
    case ExchangeFailure::Cancelled:
        return utf8ToGbk("712 服务器未响应!");
    case ExchangeFailure::PartialBody:
    case ExchangeFailure::TooLarge:
    case ExchangeFailure::Receive:
        return utf8ToGbk("713 读取数据失败!");
    case ExchangeFailure::None:
        break;
    }
    return {};
}

// The caller's header text, then each default line whose name it lacks (names in any letter
// case, except Content-Type, which must match exactly), then the cookies.
std::string sessionHeaders(const HttpRequest& request)
{
    std::string text = request.headers.empty() ? std::string() : request.headers + "\r\n";
    const auto addUnlessNamed = [&text](std::string_view line) {
        const std::string_view name = line.substr(0, line.find(':') + 1);
        const bool named = name == "Content-Type:" ? contains(text, name) : containsNoCase(text, name);
        if (!named) {
            text.append(line).append("\r\n");
        }
    };
    addUnlessNamed("User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)");
    addUnlessNamed("Accept: text/html, application/xhtml+xml, */*");
    addUnlessNamed("Accept-Encoding: gbk, GB2312");
    addUnlessNamed("Accept-Language: zh-cn");
    addUnlessNamed("Content-Type: application/x-www-form-urlencoded");
    addUnlessNamed("Cache-Control: no-cache");
    if (!containsNoCase(text, "Cookie: ") && !request.cookies.empty()) {
        text += "Cookie: " + request.cookies + "\r\n";
    }
    return text;
}

ExchangeFailure sessionHop(const HttpRequest& request, Hop& hop)
{
    if (!setHeaderLines(hop.headers, sessionHeaders(request))) {
        return ExchangeFailure::HeaderSetup;
    }
    hop.method = request.method;
    hop.body = requestBody(request);
    hop.sendBody = hop.method != HttpMethod::Head && !hop.body.empty();
    if (!request.proxyUser.empty() && !request.proxyPassword.empty()) {
        hop.proxyUser = request.proxyUser;
        hop.proxyPassword = request.proxyPassword;
    }
    if (!request.serverUser.empty() && !request.serverPassword.empty()) {
        hop.serverUser = request.serverUser;
        hop.serverPassword = request.serverPassword;
    }
    return ExchangeFailure::None;
}

// The session stack carries a redirect's cookies to the next hop when they join the list.
bool sessionCarriesCookies(const HttpRequest& request)
{
    return request.cookieList == CookieList::Merged;
}

HttpResponse sessionResult(const HttpRequest& request, HttpResponse answer)
{
    HttpResponse response;
    response.failure = answer.failure;
    response.cookies = request.cookies;
    if (!answer.answered()) {
        response.statusText = sessionErrorText(answer.failure);
        return response;
    }
    // A body that broke off is used as far as it arrived; the status text then follows as usual.
    response.headers = normalizeSetCookie(answer.rawHead());
    response.status = answer.status;
    response.statusText = answer.statusLine.size() > 9 ? answer.statusLine.substr(9) : std::string();
    response.receivedCookies = gatherReceivedCookies(response.headers);
    if (request.cookieList == CookieList::Merged) {
        mergeCookies(response.cookies, response.receivedCookies);
    }
    for (const std::string& line : splitText(response.headers, "\r\n")) {
        if (line.starts_with("Location: ")) {
            response.location = line.substr(10);
        }
    }
    response.text = htmlBodyText(answer.body);
    response.body = std::move(answer.body);
    return response;
}

// ---- InetTransport: empty bytes on failure; a body that breaks off is returned as far as it came.

constexpr std::size_t kInetHeaderTextLimit = 5000;

PhaseTimeouts inetTimeouts(int seconds)
{
    return seconds > 0 ? PhaseTimeouts{seconds, seconds} : PhaseTimeouts{60, 30};
}

std::string inetHeaders(const HttpRequest& request)
{
    std::string text = withBrowserDefaults(request);
    appendMissing(text, "Content-Type", "application/x-www-form-urlencoded");
    if (!request.cookies.empty()) {
        text += (contains(request.cookies, "Cookie:") ? "\r\n" : "\r\nCookie: ") + request.cookies;
    }
    return text;
}

ExchangeFailure inetHop(const HttpRequest& request, Hop& hop)
{
    hop.method = withoutPut(request.method);
    hop.sendBody = hop.method == HttpMethod::Post;
    hop.body = requestBody(request);
    setHeaderLines(hop.headers, inetHeaders(request)); // lines without a name are left out
    // The caller's User-Agent line names the agent; otherwise the default one goes out.
    if (!hop.headers.has("User-Agent")) {
        hop.headers.set("User-Agent", kIeAgent);
    }
    return ExchangeFailure::None;
}

// The inet stack carries a redirect's cookies itself only while the list stays unchanged.
bool inetCarriesCookies(const HttpRequest& request)
{
    return request.cookieList == CookieList::Unchanged;
}

HttpResponse inetResult(const HttpRequest& request, HttpResponse answer)
{
    HttpResponse response;
    response.failure = answer.failure;
    response.cookies = request.cookies;
    response.requestHeaders = inetHeaders(request);
    if (!answer.answered()) {
        return response;
    }
    response.body = std::move(answer.body);
    response.headers = normalizeSetCookie(answer.rawHead().substr(0, kInetHeaderTextLimit));
    response.status = answer.status;
    response.receivedCookies = gatherReceivedCookies(response.headers);
    if (request.cookieList == CookieList::Merged) {
        mergeCookies(response.cookies, response.receivedCookies);
    }
    return response;
}

// ---- The file download: a plain GET of the caller's own; the answer as the exchange gave it.

PhaseTimeouts downloadTimeouts(int seconds)
{
    return seconds > 0 ? PhaseTimeouts{seconds, seconds} : PhaseTimeouts{30, 30};
}

ExchangeFailure downloadHop(const HttpRequest&, Hop& hop)
{
    hop.method = HttpMethod::Get;
    return ExchangeFailure::None;
}

HttpResponse downloadResult(const HttpRequest&, HttpResponse answer)
{
    return answer;
}

// The table of the transports.
constexpr TransportProfile kRequestObject{.firstHop = requestObjectHop,
                                          .timeouts = requestObjectTimeouts,
                                          .anyAuthScheme = true,
                                          .carriesCookies = carriesNoCookies,
                                          .shape = requestObjectResult};
constexpr TransportProfile kSession{.firstHop = sessionHop,
                                    .timeouts = sessionTimeouts,
                                    .anyAuthScheme = false,
                                    .carriesCookies = sessionCarriesCookies,
                                    .shape = sessionResult};
constexpr TransportProfile kInet{.firstHop = inetHop,
                                 .timeouts = inetTimeouts,
                                 .anyAuthScheme = false,
                                 .carriesCookies = inetCarriesCookies,
                                 .shape = inetResult};
constexpr TransportProfile kDownload{.firstHop = downloadHop,
                                     .timeouts = downloadTimeouts,
                                     .anyAuthScheme = false,
                                     .carriesCookies = carriesNoCookies,
                                     .shape = downloadResult};

} // namespace

HttpResponse requestObjectTransport(const HttpRequest& request)
{
    return exchange(request, kRequestObject);
}

HttpResponse sessionTransport(const HttpRequest& request)
{
    return exchange(request, kSession);
}

HttpResponse inetTransport(const HttpRequest& request)
{
    return exchange(request, kInet);
}

HttpResponse downloadTransport(const HttpRequest& request)
{
    return exchange(request, kDownload);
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

std::string sessionTransport(RequestKind kind, std::string_view url, HttpMethod method, std::string_view body,
                             std::stop_token stop)
{
    HttpRequest request;
    request.url = url;
    request.kind = kind;
    request.method = method;
    request.body = body;
    request.stop = std::move(stop);
    return sessionTransport(request).text;
}

} // namespace orvane
