#pragma once
// How the last request to the platform went: for the main window's sign while the platform does
// not answer, and for the failure text of a command (network or server). Written by every
// request of PlatformClient; read from any thread.

namespace orvane {

enum class PlatformReach {
    Unknown,     // no request yet
    Answered,    // an HTTP answer below 500
    NoAnswer,    // the transfer failed: no server, time-out, cut off, cancelled
    ServerError, // HTTP 5xx
};

// Records the outcome of one request by its HTTP status (0: no answer), for the whole process and
// for the calling thread.
void notePlatformStatus(int httpStatus);
// The last request's outcome, whichever thread sent it.
PlatformReach lastPlatformReach();
// The last outcome of a request sent from the calling thread (a worker's own last request).
PlatformReach lastReachOnThisThread();

} // namespace orvane
