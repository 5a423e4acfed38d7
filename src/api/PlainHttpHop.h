#pragma once
// One hop of an exchange over plain http on the client's own HTTP/1.1 connections, which spares
// the client libcurl (and the two dozen libraries it brings) for a platform spoken to over http.
// It keeps the exchange's rules: requests go out as the Windows stacks send them, connections are
// kept for the next call to the same server, and every phase has its limits.
#include "api/ExchangeHop.h"
#include "api/PlainUrl.h"

#include <optional>

namespace orvane::plain {

// The hop's URL when the hop can go this way: an http URL of the plain form, no proxy, no
// credentials.
std::optional<PlainUrl> plainTarget(const Hop& hop, const ExchangeRequest& request);

HopOutcome performHop(const PlainUrl& url, const Hop& hop, const ExchangeRequest& request,
                      ExchangeClock::time_point deadline);

// Closes every idle connection.
void dropIdleConnections();

} // namespace orvane::plain
