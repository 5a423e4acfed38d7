#pragma once
// The sandbox's command line.
#include <optional>
#include <string>
#include <vector>

namespace orvane::sandbox {

struct Options {
    std::optional<int> port;        // --port N (0: any free port); default: the configured port
    std::string bind = "127.0.0.1"; // --bind ADDR
    std::string dataFile = "sandbox.db";
    std::string configFile;           // --config FILE: a platform.ini
    int smsDelaySeconds = 5;          // --sms-delay SECONDS
    std::string clientVersion = "v1"; // --client-version TEXT: the version the configuration names
    bool reset = false;               // --reset: start from a freshly seeded world
    bool help = false;
};

struct ParsedOptions {
    Options options;
    std::string error; // non-empty: what is wrong with the command line
};

ParsedOptions parseOptions(const std::vector<std::string>& arguments);
std::string usageText();

} // namespace orvane::sandbox
