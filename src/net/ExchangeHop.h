#pragma once
// What an exchange shares with the libcurl hop that carries each of its requests (CurlHop).
#include "net/TransportExchange.h"
#include "net/TransportHeaders.h"

#include <chrono>
#include <string>

namespace orvane {

using ExchangeClock = std::chrono::steady_clock;

// One request of a possibly redirected exchange.
struct Hop {
    std::string url;
    HttpMethod method = HttpMethod::Get;
    bool sendBody = false;
    HeaderList headers; // without Content-Length and Transfer-Encoding: the framing is the stack's
    std::string serverUser, serverPassword;
};

struct UrlOrigin {
    std::string scheme;
    std::string host;
    std::string port;
    bool operator==(const UrlOrigin&) const = default;
};

struct HopOutcome {
    ExchangeResult result;
    std::string redirectTarget; // a redirecting answer's Location, made absolute; empty without one
};

ExchangeResult failedExchange(ExchangeFailure failure);

// True once the caller or cancelAllTransfers asked the exchange to end.
bool exchangeCancelled(const std::stop_token& stop);

} // namespace orvane
