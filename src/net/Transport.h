#pragma once
// The three HTTP transports the client's requests travel on. Each call is blocking, sends one
// request and returns the answer; a transport failure gives an empty body, never an exception.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The largest answer body a transport takes in; a longer answer is a transport failure.
inline constexpr std::size_t kMaxAnswerBytes = std::size_t{8} << 20;

// PUT is SessionTransport's only; the other two send a GET instead.
enum class HttpMethod { Get, Post, Head, Put };
// The method's name in the request line: "GET", "POST", "HEAD", "PUT".
const char* methodName(HttpMethod method);

// Whether a request changes something on the server, and so which connection it may travel on.
// A read-only request may take a connection an earlier call left open, and goes once more on a
// new one when that connection turns out to have been closed before any answer came. A changing
// request goes out once, on a connection of its own that is closed after the answer: a lost
// answer is a failure, never a second request.
enum class RequestKind { ReadOnly, Changing };

// Time-outs of one exchange, each phase on its own.
struct PhaseTimeouts {
    long connectSeconds = 15; // name resolution, connection and TLS handshake
    long stallSeconds = 15;   // sending and receiving: the longest time without a byte moving
    long totalSeconds = 0;    // the whole exchange, redirects included; 0: four times the longer phase
};

// Takes the body of a successful (2xx) answer piece by piece in place of the result. Called on the
// transport's thread; an exception thrown here ends the exchange as a failure.
class BodySink {
public:
    virtual ~BodySink() = default;
    // The head has come: the body length it announces, -1 when it announces none.
    virtual void begin(std::int64_t announcedBytes) = 0;
    // The next piece of the body; false ends the exchange as a failure.
    virtual bool write(std::string_view piece) = 0;
};

// Whether the cookies that answers set join the request's list after the call. The two transports
// that read it differ in what it means for the cookies of a redirect:
//   SessionTransport: Merged also sends them with the redirect's next hop; Unchanged sends none.
//   InetTransport: Merged leaves the next hop to the caller's list; Unchanged lets its stack carry them.
enum class CookieList { Unchanged, Merged };

// Whom a request object's proxy credentials (proxyUser, proxyPassword) are for.
enum class ProxyCredentials { ForServer, ForProxy };

// The one request type, from the wrapper to libcurl. Each transport reads the fields it has.
struct HttpRequest {
    std::string url;
    RequestKind kind = RequestKind::Changing; // a request nobody classified goes out at most once
    HttpMethod method = HttpMethod::Get;
    std::string body;      // form body text
    std::string bodyBytes; // raw body; wins over body when non-empty
    std::string cookies;   // "Cookie" header value sent; updated by the merge after the call
    CookieList cookieList = CookieList::Unchanged;
    std::string headers; // extra request header lines, CR LF separated
    bool noRedirect = false;
    std::string serverUser, serverPassword; // SessionTransport Basic credentials
    std::string proxy, proxyUser, proxyPassword;
    ProxyCredentials proxyCredentials = ProxyCredentials::ForProxy; // RequestObjectTransport
    int timeoutSeconds = 0; // see each transport for what 0 and negative values mean; InetTransport
                            // takes a positive value for both phases (tests), else 60 s / 30 s
    std::optional<PhaseTimeouts> phaseTimeouts; // when set, the time-outs instead of timeoutSeconds'
    std::size_t maxAnswerBytes = kMaxAnswerBytes;
    BodySink* sink = nullptr; // when set, takes a 2xx body; the bodies of other answers are dropped
    std::string caFile;       // extra CA bundle trusted for HTTPS; empty: setTransportSettings' one
    std::stop_token stop;     // a stop request ends the call within a tenth of a second, as a failure
};

// The step an exchange failed at, in the order the steps are taken.
enum class ExchangeFailure {
    None,
    BadUrl,          // not an absolute http or https URL
    NoSession,       // no handle could be had
    Connect,         // name resolution or connection failed
    RequestSetup,    // the request could not be set up
    TimeoutSetup,    // the time-outs could not be set
    CredentialSetup, // the credentials could not be set
    HeaderSetup,     // the header lines could not be set
    Send,            // the request (or the TLS handshake) could not be sent
    NoAnswer,        // no complete head arrived, its length was ambiguous, or a redirect failed
    PartialBody,     // the answer head arrived, the body broke off (the part read is kept)
    TooLarge,        // the body is longer than its limit
    TimedOut,        // the exchange took longer than its overall limit
    Receive,         // the answer could not be taken in (no memory, or the body sink refused it)
    Cancelled,       // the request's stop token or cancelAllTransfers ended it
};

// The one result type, from libcurl back to the wrapper. The exchange fills the answer as it came
// (failure, status line, header lines, body); each transport then gives it its own shape.
struct HttpResponse {
    ExchangeFailure failure = ExchangeFailure::None;
    std::string statusLine;               // "HTTP/1.1 200 OK"
    std::vector<std::string> headerLines; // the final answer's header lines, without CR LF
    std::string body;                     // the raw body bytes
    std::string text;                     // SessionTransport: the body as (charset re-decoded) GBK text
    std::string headers;                  // response header lines as received, CR LF separated
    std::string receivedCookies;          // "a=1; b=2"
    std::string cookies;                  // the request's cookies merged with the received ones
    std::string statusText;               // SessionTransport: "200 OK" or a numbered error text
    std::string location;                 // SessionTransport: value of a Location header
    int status = 0;                       // HTTP status, 0 when no answer came
    std::string requestHeaders;           // InetTransport: the request header text with its defaults added

    // True when a head came, whether or not the body arrived whole.
    bool answered() const
    {
        return failure == ExchangeFailure::None || failure == ExchangeFailure::PartialBody;
    }
    // The header lines only, each ending in CR LF.
    std::string headerText() const;
    // Status line and header lines, each ending in CR LF, then the empty line: the raw head.
    std::string rawHead() const;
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
// A file download (the self-update): no header lines of its own, the 2xx body to request.sink.
// Fails like the exchange fails: the failure field names the step; 30 s phases unless set.
HttpResponse downloadTransport(const HttpRequest& request);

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
