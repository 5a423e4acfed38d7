// The client's command line: usage and version, everything else refused.
#include "platform/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

TEST(ClientCommandLine, OnlyUsageAndVersionAreUnderstood)
{
    struct Case {
        std::vector<std::string> arguments;
        CommandLineAction action;
        std::string refused;
    };
    const std::vector<Case> cases = {
        {{}, CommandLineAction::Run, ""},
        {{"--help"}, CommandLineAction::ShowUsage, ""},
        {{"-h"}, CommandLineAction::ShowUsage, ""},
        {{"--version"}, CommandLineAction::ShowVersion, ""},
        {{"-v"}, CommandLineAction::ShowVersion, ""},
        {{"--verbose"}, CommandLineAction::Refuse, "--verbose"},
        {{"-help"}, CommandLineAction::Refuse, "-help"},
        {{"--help=1"}, CommandLineAction::Refuse, "--help=1"},
        {{"-platform", "offscreen"}, CommandLineAction::Refuse, "-platform"},
        {{""}, CommandLineAction::Refuse, ""},
        {{"--version", "--help"}, CommandLineAction::Refuse, "--help"},
        {{"-h", "extra"}, CommandLineAction::Refuse, "extra"},
        {{"demo01"}, CommandLineAction::Refuse, "demo01"},
    };
    for (const Case& c : cases) {
        const CommandLineChoice choice = readClientCommandLine(c.arguments);
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(choice.action, c.action) << shown;
        EXPECT_EQ(choice.refused, c.refused) << shown;
    }
}

TEST(ClientCommandLine, UsageNamesBothOptionsAndVersionTheBuildsNumber)
{
    const std::string usage = clientUsageText();
    for (const char* option : {"--help", "-h", "--version", "-v"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(clientVersionText(), std::string("orvane ") + ORVANE_TEST_VERSION + "\n");
}

} // namespace
} // namespace orvane
