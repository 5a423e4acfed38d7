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
    std::string configFile;  // --config FILE: a platform.ini
    int smsDelaySeconds = 5; // --sms-delay SECONDS
    // --client-version TEXT: the version the configuration names; default v1, or v2 while an
    // update is offered
    std::optional<std::string> clientVersion;
    std::string offerUpdate; // --offer-update FILE: the file offered as the newer client
    std::string updateKey;   // --update-key FILE: the update signing seed; default the demo seed
    bool reset = false;      // --reset: start from a freshly seeded world
    bool help = false;       // --help, -h
    bool version = false;    // --version, -v
};

struct ParsedOptions {
    Options options;
    std::string error; // non-empty: what is wrong with the command line
};

ParsedOptions parseOptions(const std::vector<std::string>& arguments);
std::string usageText();

} // namespace orvane::sandbox
