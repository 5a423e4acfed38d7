#pragma once
// One HTTP/1.1 exchange, carried out the way the Windows HTTP stacks do it: the caller's header
// lines go out in their order after Host, no extra headers of the stack's own are added, redirects
// are followed hop by hop (http and https only, never from https down to http), and the
// connection phase and the transfer each have a time-out of their own. Every hop goes over libcurl,
// loaded when first needed.
#include "net/Transport.h"
#include "net/TransportHeaders.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

struct PhaseTimeouts {
    long connectSeconds = 15; // name resolution, connection and TLS handshake
    long stallSeconds = 15;   // sending and receiving: the longest time without a byte moving
    long totalSeconds = 0;    // the whole exchange, redirects included; 0: four times the longer phase
};

// The longest answer head taken in (the Windows stacks' default).
inline constexpr std::size_t kMaxHeadBytes = 64 * 1024;

// Takes the body of a successful (2xx) answer piece by piece in place of the result. Called on the
// exchange's thread; an exception thrown here ends the exchange as a failure.
class BodySink {
public:
    virtual ~BodySink() = default;
    // The head has come: the body length it announces, -1 when it announces none.
    virtual void begin(std::int64_t announcedBytes) = 0;
    // The next piece of the body; false ends the exchange as a failure.
    virtual bool write(std::string_view piece) = 0;
};

struct ExchangeRequest {
    std::string url; // GBK text as the caller gave it
    RequestKind kind = RequestKind::Changing;
    HttpMethod method = HttpMethod::Get;
    bool sendBody = false; // a body (possibly empty) goes out, with its Content-Length
    std::string_view body;
    HeaderList headers; // Host, Content-Length and Transfer-Encoding are the exchange's own
    bool followRedirects = true;
    bool carryCookies = false; // cookies a redirect answer sets go out with the next hop
    std::string proxy;         // "host:port"; empty: no proxy, whatever the environment says
    std::string proxyUser, proxyPassword;
    std::string serverUser, serverPassword;
    bool anyAuthScheme = false; // answer the scheme the peer asks for; otherwise Basic, sent at once
    PhaseTimeouts timeouts;
    std::size_t maxBodyBytes = kMaxAnswerBytes; // a longer body fails the exchange
    BodySink* sink = nullptr; // when set, takes a 2xx body; the bodies of other answers are dropped
    std::string caFile;       // extra CA bundle trusted for HTTPS; empty: setTransportSettings' one
    std::stop_token stop;     // ends the exchange within a tenth of a second, as does cancelAllTransfers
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
    NoAnswer,        // no complete head (of at most kMaxHeadBytes) arrived, or a redirect failed
    PartialBody,     // the answer head arrived, the body broke off (the part read is kept)
    TooLarge,        // the body is longer than its limit
    TimedOut,        // the exchange took longer than its overall limit
    Receive,         // the answer could not be taken in (no memory, or the body sink refused it)
    Cancelled,       // the request's stop token or cancelAllTransfers ended it
};

struct ExchangeResult {
    ExchangeFailure failure = ExchangeFailure::None;
    std::string statusLine; // "HTTP/1.1 200 OK"
    int status = 0;
    std::vector<std::string> headerLines; // the final answer's header lines, without CR LF
    std::string body;

    bool answered() const
    {
        return failure == ExchangeFailure::None || failure == ExchangeFailure::PartialBody;
    }
    // Status line and header lines, each ending in CR LF, then the empty line: the raw head.
    std::string rawHead() const;
    // The header lines only, each ending in CR LF.
    std::string headerText() const;
};

ExchangeResult exchange(const ExchangeRequest& request);

// True for an absolute http or https URL the exchange can send.
bool isWebUrl(std::string_view url);

// The method's name in the request line.
const char* methodName(HttpMethod method);

} // namespace orvane
