#pragma once
// The client's command line: it takes no options besides asking for its usage or its version.
#include <string>
#include <vector>

namespace orvane {

enum class CommandLineAction { Run, ShowUsage, ShowVersion, Refuse };

struct CommandLineChoice {
    CommandLineAction action = CommandLineAction::Run;
    std::string refused; // the argument that was not understood (Refuse only)
};

// `arguments` without the program name.
CommandLineChoice readClientCommandLine(const std::vector<std::string>& arguments);

std::string clientUsageText();
std::string clientVersionText();

} // namespace orvane
