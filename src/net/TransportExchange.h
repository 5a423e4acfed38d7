#pragma once
// The exchange behind the transports, carried out the way the Windows HTTP stacks do it: the
// caller's header lines go out in their order after Host, no extra headers of the stack's own are
// added, redirects are followed hop by hop (http and https only, never from https down to http),
// and the connection phase and the transfer each have a time-out of their own. Every hop goes
// over libcurl, loaded when first needed. A transport is a profile of the exchange.
#include "net/ExchangeHop.h"
#include "net/Transport.h"

#include <string_view>

namespace orvane {

// What makes one transport of the exchange (TransportProfiles.cpp holds their table).
struct TransportProfile {
    // The caller's request as its first hop goes out: method, body, header lines with the
    // transport's defaults, credentials. Any failure but None refuses the request unsent.
    ExchangeFailure (*firstHop)(const HttpRequest& request, Hop& hop);
    PhaseTimeouts (*timeouts)(int seconds); // from the request's timeoutSeconds
    bool anyAuthScheme;                     // answer the scheme the peer asks for; otherwise Basic
    bool (*carriesCookies)(const HttpRequest& request); // cookies a redirect sets go with the next hop
    // The result as the transport gives it, made from the exchange's answer or failure.
    HttpResponse (*shape)(const HttpRequest& request, HttpResponse answer);
};

// Sends the request as the profile says and shapes the answer.
HttpResponse exchange(const HttpRequest& request, const TransportProfile& profile);

// True for an absolute http or https URL the exchange can send.
bool isWebUrl(std::string_view url);

} // namespace orvane
