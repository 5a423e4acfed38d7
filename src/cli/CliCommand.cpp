#include "cli/CliCommand.h"

#include "Version.h"

#include <charconv>
#include <map>
#include <optional>

namespace orvane::cli {

namespace {

std::optional<long long> wholeNumber(std::string_view text)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The value of "--name VALUE" or "--name=VALUE" at arguments[index], moving index past it.
std::optional<std::string> optionValue(const std::vector<std::string>& arguments, std::size_t& index,
                                       std::string_view name)
{
    const std::string& argument = arguments[index];
    if (argument == name) {
        if (index + 1 >= arguments.size()) {
            return std::nullopt;
        }
        return arguments[++index];
    }
    return argument.substr(name.size() + 1);
}

bool isOption(std::string_view argument, std::string_view name)
{
    return argument == name ||
           (argument.starts_with(name) && argument.size() > name.size() && argument[name.size()] == '=');
}

} // namespace

std::variant<CliCommand, std::string> parseCommandLine(const std::vector<std::string>& arguments)
{
    if (arguments.empty()) {
        return std::string("a command is missing");
    }
    const std::string& verb = arguments.front();
    if (verb == "--help" || verb == "-h" || verb == "help") {
        return CliCommand{CliCommand::Kind::Help};
    }
    if (verb == "--version" || verb == "-v") {
        return CliCommand{CliCommand::Kind::Version};
    }
    static const std::map<std::string, CliCommand::Kind> verbs = {
        {"get", CliCommand::Kind::Get},         {"list", CliCommand::Kind::List},
        {"release", CliCommand::Kind::Release}, {"blacklist", CliCommand::Kind::Blacklist},
        {"wait", CliCommand::Kind::Wait},
    };
    const auto known = verbs.find(verb);
    if (known == verbs.end()) {
        return "unknown command '" + verb + "'";
    }
    CliCommand command{known->second};
    const bool needsTarget = command.kind != CliCommand::Kind::List;
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--help" || argument == "-h") {
            return CliCommand{CliCommand::Kind::Help};
        }
        if (argument == "--json") {
            command.json = true;
            continue;
        }
        const bool get = command.kind == CliCommand::Kind::Get;
        if (get && isOption(argument, "--count")) {
            const std::optional<std::string> value = optionValue(arguments, index, "--count");
            const std::optional<long long> count = value ? wholeNumber(*value) : std::nullopt;
            if (!count || *count < 1 || *count > 1000) {
                return std::string("--count needs a whole number from 1 to 1000");
            }
            command.count = static_cast<int>(*count);
            continue;
        }
        const char* secondsOption = get                                      ? "--wait"
                                    : command.kind == CliCommand::Kind::Wait ? "--timeout"
                                                                             : nullptr;
        if (secondsOption != nullptr && isOption(argument, secondsOption)) {
            const std::optional<std::string> value = optionValue(arguments, index, secondsOption);
            const std::optional<long long> seconds = value ? wholeNumber(*value) : std::nullopt;
            if (!seconds || *seconds < 0 || *seconds > 2'000'000) {
                return std::string(secondsOption) + " needs a number of seconds from 0 to 2000000";
            }
            command.seconds = static_cast<unsigned>(*seconds);
            continue;
        }
        if (command.kind == CliCommand::Kind::Release && argument == "--all" && command.target.empty()) {
            command.kind = CliCommand::Kind::ReleaseAll;
            continue;
        }
        if (argument.starts_with("-") || !needsTarget || !command.target.empty() ||
            command.kind == CliCommand::Kind::ReleaseAll) {
            return "unexpected argument '" + argument + "'";
        }
        command.target = argument;
    }
    if (needsTarget && command.kind != CliCommand::Kind::ReleaseAll && command.target.empty()) {
        return std::string(command.kind == CliCommand::Kind::Get ? "the project id is missing"
                                                                 : "the number is missing");
    }
    return command;
}

std::string usageText()
{
    return "Usage: orvane-cli COMMAND [options]\n"
           "Drives the running Orvane client (Orvane用户端) from a shell, over the user's session bus.\n"
           "\n"
           "  get PROJECT_ID [--count N] [--wait SECONDS] [--json]\n"
           "      obtains N numbers (default 1; the client takes at most 10 at a time) for the project,\n"
           "      as its button \"获取号码\" does: the numbers of its list still waiting are given back\n"
           "      first. Prints \"number NUMBER\" for each as it comes, then \"code NUMBER CODE\" for each\n"
           "      code as it arrives. --wait: at most this many seconds for the codes (default 0: until\n"
           "      the client's own time-out releases the number). Ctrl+C ends at once, without a\n"
           "      question: the numbers stay in the client, which goes on waiting for their codes.\n"
           "  list [--json]                  the receive list: number, project, status, code\n"
           "  release NUMBER | --all         gives one number back, or all of the account (no question)\n"
           "  blacklist NUMBER               blacklists the number\n"
           "  wait NUMBER [--timeout SECONDS] [--json]\n"
           "      prints the number's code once it has come (default 0: no limit of its own)\n"
           "  -h, --help                     show this text\n"
           "  -v, --version                  show the version\n"
           "\n"
           "--json: one JSON object a line, its \"event\" one of number, code, message, timeout, left,\n"
           "error, interrupted, row (list), released, blacklisted, released-all.\n"
           "\n"
           "The client must run, be logged in and have \"允许本机脚本控制（D-Bus）\" checked on its\n"
           "settings page. Only the session bus is used (org.orvane.Client1); no network port.\n"
           "\n"
           "Exit codes:\n"
           "  0    done (get, wait: every code received)\n"
           "  1    the client or the platform refused (the message says why)\n"
           "  2    wrong command line\n"
           "  3    no code within the seconds given\n"
           "  4    no client on the session bus (not running, not logged in yet, or no bus)\n"
           "  5    the client's script interface is off (允许本机脚本控制（D-Bus）)\n"
           "  6    the client has no account logged in\n"
           "  7    the client got no answer from the platform\n"
           "  8    the number was released, timed out or blacklisted before its code came\n"
           "  9    anything else (the client stayed busy, an unexpected bus error)\n"
           "  130  interrupted by Ctrl+C (the numbers stay in the client)\n";
}

std::string versionText()
{
    return std::string("orvane-cli ") + build::kVersion + "\n";
}

ExitCode exitCodeForError(std::string_view errorName)
{
    static const std::map<std::string_view, ExitCode> codes = {
        {"org.orvane.Client1.Error.Refused", ExitCode::Refused},
        {"org.orvane.Client1.Error.NoSuchNumber", ExitCode::Refused},
        {"org.orvane.Client1.Error.Timeout", ExitCode::TimedOut},
        {"org.orvane.Client1.Error.Disabled", ExitCode::Disabled},
        {"org.orvane.Client1.Error.NotLoggedIn", ExitCode::NotLoggedIn},
        {"org.orvane.Client1.Error.Network", ExitCode::Network},
        {"org.orvane.Client1.Error.NumberLeft", ExitCode::NumberLeft},
        {"org.orvane.Client1.Error.Busy", ExitCode::Failed},
        // The client is not there, or went away while a call waited.
        {"org.freedesktop.DBus.Error.ServiceUnknown", ExitCode::NoClient},
        {"org.freedesktop.DBus.Error.NameHasNoOwner", ExitCode::NoClient},
        {"org.freedesktop.DBus.Error.NoReply", ExitCode::NoClient},
        {"org.freedesktop.DBus.Error.Disconnected", ExitCode::NoClient},
        {"org.freedesktop.DBus.Error.NoServer", ExitCode::NoClient},
        {"org.freedesktop.DBus.Error.UnknownObject", ExitCode::NoClient},
    };
    const auto found = codes.find(errorName);
    return found != codes.end() ? found->second : ExitCode::Failed;
}

} // namespace orvane::cli
