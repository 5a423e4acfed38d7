#pragma once
// The request families every wrapper builds on: form, action and sealed requests, the request
// key, the answer decodings and field splitting. Wrappers are plain functions of texts.
#include "net/Transport.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

struct ApiEndpoints {
    std::string accountBase; // ends "/api/": form and action requests
    std::string codeBase;    // ends "/api/cv1/": sealed requests
};

// What every request needs to know about the logged-in user and the server.
struct Credentials {
    std::string account;
    std::string password;
    std::string token;
};

// One name/value pair of a request. Values are percent-encoded over their GBK bytes when the
// request is built, so "&", "=", "%" and "+" reach the server intact (letters, digits and "-._~"
// stay as they are, so fixed pairs such as u=hq_shop read as written); a value that its feature
// already encodes itself is marked preEncoded and goes in as it is.
struct Param {
    std::string name;
    std::string value;
    bool preEncoded = false;
    bool isTokenSlot = false; // see tokenSlot()
};
using Params = std::vector<Param>;

// Marks where an action request carries its "token" pair when that is not its first pair;
// PlatformClient::action writes the client's token there.
Param tokenSlot();

// A parameter whose value travels as the percent escapes of its UTF-8 bytes (letters, digits, "-"
// and "." kept), which the platform reads back as UTF-8: the security question and answer.
Param utf8EscapedParam(std::string name, std::string_view value);

// mbwt and mbda, the security question and answer that prove a change: as their UTF-8 escapes when
// a security check entered them, as typed when a question change did.
Params securityProofParams(std::string_view question, std::string_view answer, bool asTyped);

// "name=value&name=value" with the values encoded as described above.
std::string joinParams(const Params& params);

std::string requestKey(std::string_view account, std::string_view password, std::string_view salt);
std::string sealText(std::string_view text, std::string_view clientKey);
std::string unsealText(std::string_view hexText, std::string_view clientKey);
std::string formAnswer(std::string_view bytes);
std::string actionAnswer(std::string_view bytes);
std::string sealedAnswer(std::string_view transportText, std::string_view clientKey);
// The referral answer arrives on RequestObjectTransport: utf8ToGbk on the raw bytes, then
// unsealText; the deciphered bytes are already GBK text and keep their "?".
std::string referralAnswer(std::string_view answerBytes, std::string_view clientKey);
// The API-account answer: CR LF pairs removed, then unsealText; the bytes are taken as GBK text
// as they are, "?" included.
std::string apiAccountAnswer(std::string_view transportText, std::string_view clientKey);

// Writes piece i of splitText(text, sep) to outputs[i] for as many outputs and pieces as there
// are; outputs beyond the last piece keep their value. Returns the number of pieces.
int splitFields(std::string_view text, std::string_view sep, std::initializer_list<std::string*> outputs);

// Sends requests of the three families for one user. Cheap to copy: workers take a copy.
class PlatformClient {
public:
    PlatformClient() = default;
    PlatformClient(ApiEndpoints endpoints, std::string salt, Credentials credentials = {});

    const ApiEndpoints& endpoints() const { return endpoints_; }
    const Credentials& credentials() const { return credentials_; }
    const std::string& salt() const { return salt_; }
    void setEndpoints(ApiEndpoints endpoints) { endpoints_ = std::move(endpoints); }
    void setCredentials(Credentials credentials) { credentials_ = std::move(credentials); }
    // A copy whose requests end at once, as transport failures, when stop is requested: a worker
    // passes its own token so that closing its window ends its requests.
    PlatformClient withStop(std::stop_token stop) const;
    // The stop its requests end on; a request built by hand passes it on.
    const std::stop_token& stopToken() const { return stop_; }

    std::string key() const; // RequestKey of the current account and password

    // Every request names its kind (RequestKind): whether it changes something on the platform,
    // and so whether it may travel on a kept connection. The wrapper that defines the operation
    // says it once, where it builds the request.

    // Form request: POST account base + query, body = params; RequestObjectTransport, formAnswer.
    std::string form(RequestKind kind, std::string_view query, const Params& params) const;
    // The same, nullopt when no answer came (server down, stalled, cancelled) or the server failed
    // (HTTP 5xx): an empty page and a failed query are told apart.
    std::optional<std::string> formAnswered(RequestKind kind, std::string_view query,
                                            const Params& params) const;
    // The same request with the transport's whole answer (its status tells a failed transfer, 0,
    // and a server error, 5xx, from an answer); the body is not decoded.
    HttpResponse formResponse(RequestKind kind, std::string_view query, const Params& params) const;
    // The same on SessionTransport, text returned unchanged (as the operations that use it need).
    // POST and PUT send the pairs as the body; any other method appends them to the URL after the
    // query, joined with "&".
    std::string formOnSession(RequestKind kind, std::string_view query, const Params& params,
                              HttpMethod method = HttpMethod::Post) const;
    // Action request: GET account base + "?action=" + name + "&" + params; actionAnswer. Every
    // action request carries the client's token: at the tokenSlot() among params, or as the first
    // pair when params have no slot.
    std::string action(RequestKind kind, std::string_view name, const Params& params) const;
    // The same, nullopt when no answer came or the server failed (HTTP 5xx).
    std::optional<std::string> actionAnswered(RequestKind kind, std::string_view name,
                                              const Params& params) const;
    // Sealed request: POST code base, body = sealText(params); SessionTransport, sealedAnswer.
    std::string sealed(RequestKind kind, const Params& params) const;
    // The same, nullopt when no answer came (server down, stalled, cancelled): an empty answer
    // and a failed transfer are told apart.
    std::optional<std::string> sealedAnswered(RequestKind kind, const Params& params) const;
    // The raw transport text of a sealed request, for the operations that decode it their own way.
    std::string sealedRaw(RequestKind kind, const Params& params) const;
    // The one sealed request on RequestObjectTransport: raw answer bytes.
    std::string sealedOnRequestObject(RequestKind kind, const Params& params) const;

    // URL builders, exposed so tests and benchmarks can check them without sending.
    std::string actionUrl(std::string_view name, const Params& params) const;
    // The body of a sealed request: sealText of the joined pairs.
    std::string sealedBody(const Params& params) const;

private:
    Params withToken(const Params& params) const;

    ApiEndpoints endpoints_;
    std::string salt_;
    Credentials credentials_;
    std::stop_token stop_;
};

} // namespace orvane
