#include "protocol/PlatformReach.h"

#include <atomic>

namespace orvane {

namespace {

std::atomic<PlatformReach> processReach{PlatformReach::Unknown};
thread_local PlatformReach threadReach = PlatformReach::Unknown;

PlatformReach reachOf(int httpStatus)
{
    if (httpStatus <= 0) {
        return PlatformReach::NoAnswer;
    }
    return httpStatus >= 500 ? PlatformReach::ServerError : PlatformReach::Answered;
}

} // namespace

void notePlatformStatus(int httpStatus)
{
    const PlatformReach reach = reachOf(httpStatus);
    threadReach = reach;
    processReach = reach;
}

PlatformReach lastPlatformReach()
{
    return processReach;
}

PlatformReach lastReachOnThisThread()
{
    return threadReach;
}

} // namespace orvane
