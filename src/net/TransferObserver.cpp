#include "net/TransferObserver.h"

#include <atomic>

namespace orvane {

namespace {

std::atomic<TransferObserver> transferObserver{nullptr};

} // namespace

void setTransferObserver(TransferObserver observer)
{
    transferObserver.store(observer);
}

void reportTransfer(const TransferReport& report)
{
    if (const TransferObserver observer = transferObserver.load()) {
        observer(report);
    }
}

const char* exchangeFailureName(ExchangeFailure failure)
{
    switch (failure) {
    case ExchangeFailure::None:
        return "None";
    case ExchangeFailure::BadUrl:
        return "BadUrl";
    case ExchangeFailure::NoSession:
        return "NoSession";
    case ExchangeFailure::Connect:
        return "Connect";
    case ExchangeFailure::RequestSetup:
        return "RequestSetup";
    case ExchangeFailure::TimeoutSetup:
        return "TimeoutSetup";
    case ExchangeFailure::CredentialSetup:
        return "CredentialSetup";
    case ExchangeFailure::HeaderSetup:
        return "HeaderSetup";
    case ExchangeFailure::Send:
        return "Send";
    case ExchangeFailure::NoAnswer:
        return "NoAnswer";
    case ExchangeFailure::PartialBody:
        return "PartialBody";
    case ExchangeFailure::TooLarge:
        return "TooLarge";
    case ExchangeFailure::TimedOut:
        return "TimedOut";
    case ExchangeFailure::Receive:
        return "Receive";
    case ExchangeFailure::Cancelled:
        return "Cancelled";
    }
    return "Unknown";
}

} // namespace orvane
