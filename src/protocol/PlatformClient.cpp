#include "protocol/PlatformClient.h"

#include "net/Transport.h"
#include "protocol/PlatformReach.h"
#include "text/Rc4.h"
#include "text/Text.h"

#include <cctype>

namespace orvane {

namespace {

// Every answer loses its "?": they stand for characters GBK cannot hold (and for a byte-order mark).
std::string withoutQuestionMarks(std::string_view text)
{
    return removeAll(text, "?");
}

// Percent-encodes a value over its GBK bytes, so the server's decoding gives the GBK text back.
// Only the unreserved characters of URLs stay as they are; "&", "=", "%" and "+" never do.
std::string encodeValue(std::string_view value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    for (unsigned char c : value) {
        if (std::isalnum(c) != 0 && c < 0x80) {
            encoded += static_cast<char>(c);
        } else if (c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0F];
        }
    }
    return encoded;
}

constexpr const char* kTokenName = "token";

// Every request of the client goes through one of these two: they note how it went, and a server
// error (HTTP 5xx) is a failure like a transfer that got no answer: its page is no answer.
HttpResponse noted(HttpResponse response, const std::stop_token& stop)
{
    // A cancelled transfer (its window closed) says nothing about the platform.
    if (!stop.stop_requested()) {
        notePlatformStatus(response.status);
    }
    if (response.status >= 500) {
        response.body.clear();
        response.text.clear();
    }
    return response;
}

HttpResponse onTransport(HttpResponse (*transport)(const HttpRequest&), RequestKind kind, std::string url,
                         HttpMethod method, std::string body, const std::stop_token& stop)
{
    HttpRequest request;
    request.url = std::move(url);
    request.kind = kind;
    request.method = method;
    request.body = std::move(body);
    request.stop = stop;
    return noted(transport(request), stop);
}

HttpResponse onRequestObject(RequestKind kind, std::string url, HttpMethod method, std::string body,
                             const std::stop_token& stop)
{
    return onTransport(requestObjectTransport, kind, std::move(url), method, std::move(body), stop);
}

HttpResponse onSession(RequestKind kind, std::string url, HttpMethod method, std::string body,
                       const std::stop_token& stop)
{
    return onTransport(sessionTransport, kind, std::move(url), method, std::move(body), stop);
}

} // namespace

Param tokenSlot()
{
    return Param{kTokenName, {}, false, true};
}

Param utf8EscapedParam(std::string name, std::string_view value)
{
    return {std::move(name), urlEncode(value, UrlSafe::KeepSafe, UrlBytes::Utf8), true};
}

Params securityProofParams(std::string_view question, std::string_view answer, bool asTyped)
{
    if (asTyped) {
        return {{"mbwt", std::string(question)}, {"mbda", std::string(answer)}};
    }
    return {utf8EscapedParam("mbwt", question), utf8EscapedParam("mbda", answer)};
}

std::string joinParams(const Params& params)
{
    std::string joined;
    for (const Param& param : params) {
        if (!joined.empty()) {
            joined += '&';
        }
        joined += param.name;
        joined += '=';
        joined += param.preEncoded ? param.value : encodeValue(param.value);
    }
    return joined;
}

std::string requestKey(std::string_view account, std::string_view password, std::string_view salt)
{
    std::string material;
    material.reserve(account.size() + password.size() + salt.size());
    material.append(account).append(password).append(salt);
    return md5Hex(material);
}

std::string sealText(std::string_view text, std::string_view clientKey)
{
    return hexEncode(rc4(text, clientKey));
}

std::string unsealText(std::string_view hexText, std::string_view clientKey)
{
    return rc4(hexDecode(hexText), clientKey);
}

std::string formAnswer(std::string_view bytes)
{
    return withoutQuestionMarks(utf8ToGbk(bytes));
}

std::string actionAnswer(std::string_view bytes)
{
    return withoutQuestionMarks(urlDecode(bytes, UrlBytes::Utf8));
}

std::string sealedAnswer(std::string_view transportText, std::string_view clientKey)
{
    return withoutQuestionMarks(utf8ToGbk(unsealText(removeAll(transportText, "\r\n"), clientKey)));
}

std::string referralAnswer(std::string_view answerBytes, std::string_view clientKey)
{
    return unsealText(utf8ToGbk(answerBytes), clientKey);
}

std::string apiAccountAnswer(std::string_view transportText, std::string_view clientKey)
{
    return unsealText(removeAll(transportText, "\r\n"), clientKey);
}

int splitFields(std::string_view text, std::string_view sep, std::initializer_list<std::string*> outputs)
{
    const std::vector<std::string> pieces = splitText(text, sep);
    std::size_t index = 0;
    for (std::string* output : outputs) {
        if (index >= pieces.size()) {
            break;
        }
        if (output != nullptr) {
            *output = pieces[index];
        }
        ++index;
    }
    return static_cast<int>(pieces.size());
}

PlatformClient::PlatformClient(ApiEndpoints endpoints, std::string salt, Credentials credentials)
    : endpoints_(std::move(endpoints)), salt_(std::move(salt)), credentials_(std::move(credentials))
{
}

PlatformClient PlatformClient::withStop(std::stop_token stop) const
{
    PlatformClient copy = *this;
    copy.stop_ = std::move(stop);
    return copy;
}

std::string PlatformClient::key() const
{
    return requestKey(credentials_.account, credentials_.password, salt_);
}

std::string PlatformClient::form(RequestKind kind, std::string_view query, const Params& params) const
{
    return formAnswer(onRequestObject(kind, endpoints_.accountBase + std::string(query), HttpMethod::Post,
                                      joinParams(params), stop_)
                          .body);
}

std::optional<std::string> PlatformClient::formAnswered(RequestKind kind, std::string_view query,
                                                        const Params& params) const
{
    const HttpResponse response = formResponse(kind, query, params);
    if (response.status == 0 || response.status >= 500) {
        return std::nullopt;
    }
    return formAnswer(response.body);
}

HttpResponse PlatformClient::formResponse(RequestKind kind, std::string_view query,
                                          const Params& params) const
{
    return onRequestObject(kind, endpoints_.accountBase + std::string(query), HttpMethod::Post,
                           joinParams(params), stop_);
}

std::string PlatformClient::formOnSession(RequestKind kind, std::string_view query, const Params& params,
                                          HttpMethod method) const
{
    std::string url = endpoints_.accountBase + std::string(query);
    if (method != HttpMethod::Post && method != HttpMethod::Put) {
        // Without a body the pairs travel in the URL, after the query's fixed pairs.
        if (!params.empty()) {
            url += '&';
            url += joinParams(params);
        }
        return onSession(kind, url, method, {}, stop_).text;
    }
    return onSession(kind, url, method, joinParams(params), stop_).text;
}

std::string PlatformClient::action(RequestKind kind, std::string_view name, const Params& params) const
{
    return actionAnswer(onRequestObject(kind, actionUrl(name, params), HttpMethod::Get, {}, stop_).body);
}

std::optional<std::string> PlatformClient::actionAnswered(RequestKind kind, std::string_view name,
                                                          const Params& params) const
{
    const HttpResponse response = onRequestObject(kind, actionUrl(name, params), HttpMethod::Get, {}, stop_);
    if (response.status == 0 || response.status >= 500) {
        return std::nullopt;
    }
    return actionAnswer(response.body);
}

std::string PlatformClient::sealed(RequestKind kind, const Params& params) const
{
    return sealedAnswer(sealedRaw(kind, params), salt_);
}

std::optional<std::string> PlatformClient::sealedAnswered(RequestKind kind, const Params& params) const
{
    const HttpResponse response =
        onSession(kind, endpoints_.codeBase, HttpMethod::Post, sealedBody(params), stop_);
    if (response.status == 0 || response.status >= 500) {
        return std::nullopt;
    }
    return sealedAnswer(response.text, salt_);
}

std::string PlatformClient::sealedRaw(RequestKind kind, const Params& params) const
{
    return onSession(kind, endpoints_.codeBase, HttpMethod::Post, sealedBody(params), stop_).text;
}

std::string PlatformClient::sealedOnRequestObject(RequestKind kind, const Params& params) const
{
    return onRequestObject(kind, endpoints_.codeBase, HttpMethod::Post, sealedBody(params), stop_).body;
}

std::string PlatformClient::sealedBody(const Params& params) const
{
    return sealText(joinParams(params), salt_);
}

Params PlatformClient::withToken(const Params& params) const
{
    const Param token{kTokenName, credentials_.token};
    Params filled;
    filled.reserve(params.size() + 1);
    bool placed = false;
    for (const Param& param : params) {
        if (param.isTokenSlot) {
            filled.push_back(token);
            placed = true;
        } else {
            filled.push_back(param);
        }
    }
    if (!placed) {
        filled.insert(filled.begin(), token);
    }
    return filled;
}

std::string PlatformClient::actionUrl(std::string_view name, const Params& params) const
{
    return endpoints_.accountBase + "?action=" + std::string(name) + "&" + joinParams(withToken(params));
}

} // namespace orvane
