#pragma once
// The command line of orvane-cli, without Qt: what the arguments ask for, the usage text, and the
// exit codes a script can tell apart, with the interface errors they stand for.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvane::cli {

enum class ExitCode : int {
    Ok = 0,           // done; for get and wait: every code received
    Refused = 1,      // the client or the platform refused (the message says why)
    Usage = 2,        // the command line is wrong
    TimedOut = 3,     // no code within the seconds given
    NoClient = 4,     // no client on the session bus (not running, not logged in yet, or no bus)
    Disabled = 5,     // the client's "允许本机脚本控制（D-Bus）" is off
    NotLoggedIn = 6,  // the client has no account logged in
    Network = 7,      // the platform did not answer the client
    NumberLeft = 8,   // the number was released, timed out or blacklisted before its code came
    Failed = 9,       // anything else (the client kept being busy, an unexpected bus error)
    Interrupted = 130 // Ctrl+C; the numbers stay in the client
};

struct CliCommand {
    enum class Kind { Help, Version, Get, List, Release, ReleaseAll, Blacklist, Wait } kind = Kind::Help;
    std::string target;   // the project id (get) or the number (release, blacklist, wait)
    int count = 1;        // get --count
    unsigned seconds = 0; // get --wait, wait --timeout; 0: no limit of our own
    bool json = false;    // one JSON object per line
    bool operator==(const CliCommand&) const = default;
};

// The arguments after the program's name; the text to print with the usage when they are wrong.
std::variant<CliCommand, std::string> parseCommandLine(const std::vector<std::string>& arguments);

// What --help and --version print.
std::string usageText();
std::string versionText();

// The exit code for an error name of the interface or of the bus.
ExitCode exitCodeForError(std::string_view errorName);

} // namespace orvane::cli
