#pragma once
// The log a user can send when something went wrong: $XDG_STATE_HOME/orvane/orvane.log (by default
// ~/.local/state/orvane), a few rotated files of bounded size (LogFile). It holds the start-up,
// the platform addresses in use, each request's operation, duration and outcome, transport
// failures, and the backtrace of a fatal signal. It never holds what a request carries (account,
// password, token, security answer, phone numbers, codes): a request is named by its path and
// its operation word only.
#include "net/TransferObserver.h"
#include "platform/LogFile.h"
#include "protocol/PlatformConfig.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace orvane {

// $XDG_STATE_HOME/orvane, or ~/.local/state/orvane.
std::filesystem::path logFolder();

// Opens folder/orvane.log (creating the folder), reports every transfer into it and writes a
// backtrace there on a fatal signal. False when the file cannot be opened: the client runs
// without a log then. Once per process; stopClientLog ends it (tests).
bool startClientLog(const std::filesystem::path& folder, LogLimits limits = {});
void stopClientLog();

// One line with the time in front; nothing when no log is open.
void logEvent(std::string_view text);

// What the log says of a request: "GET /api/?action=getPhone" (the path, and the first query
// pair when it is the operation word: action, t, u or act with a plain word as value).
std::string operationName(HttpMethod method, std::string_view url);
// "POST /api/?t=money 120 ms: HTTP 200, 1234 bytes" or "... 15000 ms: failed (Connect)".
std::string transferLogLine(const TransferReport& report);
// An address as the log shows it: without credentials, query and fragment.
std::string addressForLog(std::string_view url);

// One line for each platform and outside-service address the client will use.
void logPlatformAddresses(const PlatformConfig& config);

} // namespace orvane
