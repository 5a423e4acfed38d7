// SessionTransport: the session transport of the sealed requests and the outside services. A
// failure leaves the text empty and names the failed step in the status-or-error text.
#include "net/Cookies.h"
#include "net/Transport.h"
#include "net/TransportCharset.h"
#include "net/TransportExchange.h"
#include "text/Text.h"

namespace orvane {
namespace {

PhaseTimeouts sessionTimeouts(int seconds)
{
    return seconds < 1 ? PhaseTimeouts{30, 30} : PhaseTimeouts{seconds, seconds};
}

std::string errorText(ExchangeFailure failure)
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

HttpResponse failedWith(ExchangeFailure failure, const HttpRequest& request)
{
    HttpResponse response;
    response.cookies = request.cookies;
    response.statusText = errorText(failure);
    return response;
}

} // namespace

HttpResponse sessionTransport(const HttpRequest& request)
{
    if (!isWebUrl(request.url)) {
        return failedWith(ExchangeFailure::BadUrl, request);
    }
    ExchangeRequest exchangeRequest;
    if (!setHeaderLines(exchangeRequest.headers, sessionHeaders(request))) {
        return failedWith(ExchangeFailure::HeaderSetup, request);
    }
    exchangeRequest.url = request.url;
    exchangeRequest.kind = request.kind;
    exchangeRequest.method = request.method;
    exchangeRequest.body = request.bodyBytes.empty() ? request.body : request.bodyBytes;
    exchangeRequest.sendBody = exchangeRequest.method != HttpMethod::Head && !exchangeRequest.body.empty();
    exchangeRequest.followRedirects = !request.noRedirect;
    exchangeRequest.carryCookies = request.mergeCookies; // the stack's own cookie handling
    exchangeRequest.proxy = request.proxy;
    if (!request.proxyUser.empty() && !request.proxyPassword.empty()) {
        exchangeRequest.proxyUser = request.proxyUser;
        exchangeRequest.proxyPassword = request.proxyPassword;
    }
    if (!request.serverUser.empty() && !request.serverPassword.empty()) {
        exchangeRequest.serverUser = request.serverUser;
        exchangeRequest.serverPassword = request.serverPassword;
    }
    exchangeRequest.timeouts = sessionTimeouts(request.timeoutSeconds);
    exchangeRequest.maxBodyBytes = request.maxAnswerBytes;
    exchangeRequest.stop = request.stop;

    ExchangeResult result = exchange(exchangeRequest);
    if (!result.answered()) {
        return failedWith(result.failure, request);
    }

    // A body that broke off is used as far as it arrived; the status text then follows as usual.
    HttpResponse response;
    response.cookies = request.cookies;
    response.headers = normalizeSetCookie(result.rawHead());
    response.status = result.status;
    response.statusText = result.statusLine.size() > 9 ? result.statusLine.substr(9) : std::string();
    response.receivedCookies = gatherReceivedCookies(response.headers);
    if (request.mergeCookies) {
        mergeCookies(response.cookies, response.receivedCookies);
    }
    for (const std::string& line : splitText(response.headers, "\r\n")) {
        if (line.starts_with("Location: ")) {
            response.location = line.substr(10);
        }
    }
    response.text = htmlBodyText(result.body);
    response.body = std::move(result.body);
    return response;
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
