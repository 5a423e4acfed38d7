// orvane-cli's command line: what each form asks for, what is refused with the usage, and the exit
// code each error of the interface or the bus gives.
#include "cli/CliCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::cli {
namespace {

using Kind = CliCommand::Kind;

TEST(CliCommand, EachFormAsksForItsCommand)
{
    struct Case {
        std::vector<std::string> arguments;
        CliCommand expected;
    };
    const std::vector<Case> cases = {
        {{"--help"}, {Kind::Help}},
        {{"-h"}, {Kind::Help}},
        {{"list", "--help"}, {Kind::Help}},
        {{"--version"}, {Kind::Version}},
        {{"-v"}, {Kind::Version}},
        {{"get", "1001"}, {Kind::Get, "1001", 1, 0, false}},
        {{"get", "1001", "--count", "3", "--wait", "90", "--json"}, {Kind::Get, "1001", 3, 90, true}},
        {{"get", "--count=2", "1001", "--wait=0"}, {Kind::Get, "1001", 2, 0, false}},
        {{"list"}, {Kind::List}},
        {{"list", "--json"}, {Kind::List, "", 1, 0, true}},
        {{"release", "13800000000"}, {Kind::Release, "13800000000"}},
        {{"release", "--all"}, {Kind::ReleaseAll}},
        {{"blacklist", "13800000000"}, {Kind::Blacklist, "13800000000"}},
        {{"wait", "13800000000", "--timeout", "30"}, {Kind::Wait, "13800000000", 1, 30, false}},
    };
    for (const Case& c : cases) {
        const auto parsed = parseCommandLine(c.arguments);
        ASSERT_TRUE(std::holds_alternative<CliCommand>(parsed))
            << c.arguments.front() << ": " << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<CliCommand>(parsed), c.expected) << c.arguments.size() << " arguments";
    }
}

TEST(CliCommand, AWrongCommandLineIsRefusedWithItsReason)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {{}, "a command is missing"},
        {{"buy"}, "unknown command 'buy'"},
        {{"get"}, "the project id is missing"},
        {{"get", "1001", "1002"}, "unexpected argument '1002'"},
        {{"get", "1001", "--count"}, "--count needs a whole number from 1 to 1000"},
        {{"get", "1001", "--count", "0"}, "--count needs a whole number from 1 to 1000"},
        {{"get", "1001", "--count", "2x"}, "--count needs a whole number from 1 to 1000"},
        {{"get", "1001", "--wait", "-1"}, "--wait needs a number of seconds from 0 to 2000000"},
        {{"get", "1001", "--timeout", "5"}, "unexpected argument '--timeout'"},
        {{"wait", "13800000000", "--wait", "5"}, "unexpected argument '--wait'"},
        {{"wait"}, "the number is missing"},
        {{"release"}, "the number is missing"},
        {{"release", "--all", "13800000000"}, "unexpected argument '13800000000'"},
        {{"release", "13800000000", "--all"}, "unexpected argument '--all'"},
        {{"blacklist", "--all"}, "unexpected argument '--all'"},
        {{"list", "13800000000"}, "unexpected argument '13800000000'"},
    };
    for (const Case& c : cases) {
        const auto parsed = parseCommandLine(c.arguments);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.reason;
        EXPECT_EQ(std::get<std::string>(parsed), c.reason);
    }
}

TEST(CliCommand, EachErrorHasTheExitCodeTheUsageNames)
{
    const std::vector<std::pair<std::string, int>> cases = {
        {"org.orvane.Client1.Error.Refused", 1},       {"org.orvane.Client1.Error.NoSuchNumber", 1},
        {"org.orvane.Client1.Error.Timeout", 3},       {"org.freedesktop.DBus.Error.ServiceUnknown", 4},
        {"org.freedesktop.DBus.Error.NoReply", 4},     {"org.orvane.Client1.Error.Disabled", 5},
        {"org.orvane.Client1.Error.NotLoggedIn", 6},   {"org.orvane.Client1.Error.Network", 7},
        {"org.orvane.Client1.Error.NumberLeft", 8},    {"org.orvane.Client1.Error.Busy", 9},
        {"org.freedesktop.DBus.Error.InvalidArgs", 9},
    };
    const std::string usage = usageText();
    for (const auto& [name, code] : cases) {
        EXPECT_EQ(static_cast<int>(exitCodeForError(name)), code) << name;
        EXPECT_NE(usage.find("  " + std::to_string(code) + "    "), std::string::npos)
            << code << " is documented";
    }
}

} // namespace
} // namespace orvane::cli
