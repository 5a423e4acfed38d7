#pragma once
// Every exchange of the transports reported once it has ended, for the client's log. One observer
// for the process, set before the first transfer; it runs on the transfer's thread and must be
// quick. The report holds the request's whole URL: an observer keeps only what it may.
#include "net/Transport.h"

#include <chrono>
#include <string_view>

namespace orvane {

struct TransferReport {
    std::string_view url;
    HttpMethod method = HttpMethod::Get;
    RequestKind kind = RequestKind::Changing;
    ExchangeFailure failure = ExchangeFailure::None;
    int status = 0; // HTTP status, 0 when no answer came
    std::size_t bodyBytes = 0;
    std::chrono::milliseconds duration{0};
};

using TransferObserver = void (*)(const TransferReport& report);

// nullptr stops the reports.
void setTransferObserver(TransferObserver observer);
void reportTransfer(const TransferReport& report);

// The failure's name as code writes it ("Connect", "TimedOut"), "None" for none.
const char* exchangeFailureName(ExchangeFailure failure);

} // namespace orvane
