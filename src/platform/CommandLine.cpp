#include "platform/CommandLine.h"

#include "Version.h"

namespace orvane {

CommandLineChoice readClientCommandLine(const std::vector<std::string>& arguments)
{
    if (arguments.empty()) {
        return {};
    }
    const std::string& first = arguments.front();
    if (arguments.size() == 1 && (first == "--help" || first == "-h")) {
        return {CommandLineAction::ShowUsage, {}};
    }
    if (arguments.size() == 1 && (first == "--version" || first == "-v")) {
        return {CommandLineAction::ShowVersion, {}};
    }
    // Two arguments are refused even when each alone would be understood: the usage says which.
    const bool known = first == "--help" || first == "-h" || first == "--version" || first == "-v";
    return {CommandLineAction::Refuse, known ? arguments[1] : first};
}

std::string clientUsageText()
{
    return "Usage: orvane [--help | --version]\n"
           "Orvane用户端, the desktop client of an SMS verification-code platform.\n"
           "It takes no options: started without any, it opens the login window.\n"
           "\n"
           "  -h, --help     show this text\n"
           "  -v, --version  show the version\n";
}

std::string clientVersionText()
{
    return std::string("orvane ") + build::kVersion + "\n";
}

} // namespace orvane
