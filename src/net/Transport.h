#pragma once
// The three HTTP transports the client's requests travel on. Each call is blocking, sends one
// request and returns the answer; a transport failure gives an empty body, never an exception.
#include <cstddef>
#include <stop_token>
#include <string>
#include <string_view>

namespace orvane {

// The largest answer body a transport takes in; a longer answer is a transport failure.
inline constexpr std::size_t kMaxAnswerBytes = std::size_t{8} << 20;

// PUT is SessionTransport's only; the other two send a GET instead.
enum class HttpMethod { Get, Post, Head, Put };

// Whether a request changes something on the server, and so which connection it may travel on.
// A read-only request may take a connection an earlier call left open, and goes once more on a
// new one when that connection turns out to have been closed before any answer came. A changing
// request goes out once, on a connection of its own that is closed after the answer: a lost
// answer is a failure, never a second request.
enum class RequestKind { ReadOnly, Changing };

struct HttpRequest {
    std::string url;
    RequestKind kind = RequestKind::Changing; // a request nobody classified goes out at most once
    HttpMethod method = HttpMethod::Get;
    std::string body;      // form body text
    std::string bodyBytes; // raw body; wins over body when non-empty
    std::string cookies;   // "Cookie" header value sent; updated by the merge after the call
    bool mergeCookies = false;
    std::string headers; // extra request header lines, CR LF separated
    bool noRedirect = false;
    std::string serverUser, serverPassword; // SessionTransport Basic credentials
    std::string proxy, proxyUser, proxyPassword;
    int proxyCredentialFlag = 1;
    int timeoutSeconds = 0; // see each transport for what 0 and negative values mean; InetTransport
                            // takes a positive value for both phases (tests), else 60 s / 30 s
    std::size_t maxAnswerBytes = kMaxAnswerBytes;
    std::stop_token stop; // a stop request ends the call within a tenth of a second, as a failure
};

struct HttpResponse {
    std::string body;            // the raw body bytes
    std::string text;            // SessionTransport: the body as (charset re-decoded) GBK text
    std::string headers;         // response header lines as received, CR LF separated
    std::string receivedCookies; // "a=1; b=2"
    std::string cookies;         // the request's cookies merged with the received ones
    std::string statusText;      // SessionTransport: "200 OK" or a numbered error text
    std::string location;        // SessionTransport: value of a Location header
    int status = 0;              // HTTP status, 0 when no answer came
    std::string requestHeaders;  // InetTransport: the request header text with its defaults added
};

// Time-outs apply to each phase separately: the connection (name resolution, connection, TLS
// handshake), and the transfer, which fails once no byte has moved for that long. The call as a
// whole, redirects included, fails after four times the longer phase, so that a server sending a
// byte now and then cannot hold it. A head larger than 64 KiB or a body larger than
// maxAnswerBytes fails the call too (the body of a call that fails so is never returned).
// requestObjectTransport: 15 s for timeoutSeconds 0 or less, -1 keeps the object's own 60 s / 30 s.
// sessionTransport: 30 s for timeoutSeconds below 1; a call over its time or size limits fails
// with "712" and "713", a cancelled call with "712". All three follow redirects over http and https only, and
// never from https down to http.
HttpResponse requestObjectTransport(const HttpRequest& request);
HttpResponse sessionTransport(const HttpRequest& request);
HttpResponse inetTransport(const HttpRequest& request);

// Convenience forms used by the request wrappers.
std::string requestObjectTransport(RequestKind kind, std::string_view url,
                                   HttpMethod method = HttpMethod::Get, std::string_view body = {},
                                   std::stop_token stop = {});
std::string sessionTransport(RequestKind kind, std::string_view url, HttpMethod method = HttpMethod::Get,
                             std::string_view body = {}, std::stop_token stop = {});

// Merges received cookies into a cookie list ("a=1;b=2;"); writes the result back and returns it.
std::string mergeCookies(std::string& cookies, std::string_view received);

// Ends every running call at once, as a transport failure, and makes every later call fail at
// once: for the end of the process, so that no worker waits for a server.
void cancelAllTransfers();

// Process-wide transport settings, set once at start-up before any request.
struct TransportSettings {
    std::string caFile; // extra CA bundle trusted for HTTPS; empty: the system's
};
void setTransportSettings(const TransportSettings& settings);

} // namespace orvane
