#pragma once
// Header lines the transports' tests expect to see on the wire.
#include "support/RecordingServer.h"

#include <string>

namespace orvane::test {

inline const std::string kIeAgent = "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
inline const std::string kFormType = "Content-Type: application/x-www-form-urlencoded";

inline std::string hostLine(const support::RecordingServer& server)
{
    return "Host: 127.0.0.1:" + std::to_string(server.port());
}

} // namespace orvane::test
