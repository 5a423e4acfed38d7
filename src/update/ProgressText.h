#pragma once
// What the update window shows about a running download.
#include <cstdint>
#include <string>

namespace orvane {

// Received bytes as a whole percentage of the total, 0 while the total is unknown (0).
int progressPercent(std::int64_t receivedBytes, std::int64_t totalBytes);

// The speed in KiB per second as decimal text cut to its first four characters, then "kb/秒"
// (GBK): 1536 bytes per second show "1.5kb/秒", 123456 show "120.kb/秒".
std::string speedText(std::int64_t bytesPerSecond);

} // namespace orvane
