#pragma once
// What the exchange shares with the libcurl hop that carries each of its requests (CurlHop).
#include "net/Transport.h"
#include "net/TransportHeaders.h"

#include <chrono>
#include <string>
#include <string_view>

namespace orvane {

using ExchangeClock = std::chrono::steady_clock;

// The longest answer head taken in (the Windows stacks' default).
inline constexpr std::size_t kMaxHeadBytes = 64 * 1024;

// One request of a possibly redirected exchange as it goes out: what a transport makes of the
// caller's request, and what a redirect changes. The rest (proxy, limits, sink, stop) is the
// caller's request's own.
struct Hop {
    std::string url; // UTF-8, every non-ASCII byte and space percent-encoded
    HttpMethod method = HttpMethod::Get;
    bool sendBody = false; // a body (possibly empty) goes out, with its Content-Length
    std::string_view body;
    HeaderList headers; // without Content-Length and Transfer-Encoding: the framing is the stack's
    std::string serverUser, serverPassword;
    std::string proxyUser, proxyPassword;
    bool anyAuthScheme = false; // answer the scheme the peer asks for; otherwise Basic, sent at once
    bool ownConnection = true;  // a fresh connection, closed after the answer
    PhaseTimeouts timeouts;
};

struct UrlOrigin {
    std::string scheme;
    std::string host;
    std::string port;
    bool operator==(const UrlOrigin&) const = default;
};

HttpResponse failedExchange(ExchangeFailure failure);

// True once the caller or cancelAllTransfers asked the exchange to end.
bool exchangeCancelled(const std::stop_token& stop);

} // namespace orvane
