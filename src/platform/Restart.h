#pragma once
// Restarting the client and handing over to a newly installed one. Both go through a small shell
// script: it waits until this process has ended, removes what has to go, deletes itself and starts
// the executable. The script is started in a session of its own
// and the process then ends.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// What a restart needs from the running process. Tests replace the two actions so that a script
// can be checked without starting it and without ending the test.
struct ProcessControl {
    std::filesystem::path executable;       // the running executable
    std::filesystem::path workingDirectory; // the process's current directory
    // Runs "/bin/sh script" detached in directory, without waiting; false when it could not start.
    std::function<bool(const std::filesystem::path& script, const std::filesystem::path& directory)>
        startDetached;
    std::function<void(int exitCode)> endProcess;
};

// The real process: /proc/self/exe, the current directory, startDetachedScript, endProcessNow.
ProcessControl currentProcess();

// Double fork with a new session in between, so the script outlives this process and is nobody's
// child here. Reports false when /bin/sh could not be executed in directory.
bool startDetachedScript(const std::filesystem::path& script, const std::filesystem::path& directory);
// Ends at once, without unwinding or destructors: running workers die with the process.
[[noreturn]] void endProcessNow(int exitCode);

// One hand-over script. Names are file names in the script's directory, as bytes on disk.
struct HandOver {
    int pauseSeconds = 0;
    std::string scriptName;       // the script deletes itself before starting the executable
    std::string removeExecutable; // deleted first; empty: nothing is deleted
    std::string startExecutable;  // replaces the script's process; an absolute path or a file name
};

// Quotes text for the shell: '...' with every ' written as '\''.
std::string shellQuote(std::string_view text);
std::string handOverScriptText(const HandOver& handOver);
// Writes the script into directory (replacing a file of that name) and starts it detached there.
bool startHandOver(const HandOver& handOver, const std::filesystem::path& directory,
                   const ProcessControl& process);

inline constexpr std::string_view kRestartScriptName = "Restart.sh";

// Starts the executable again (by its absolute path) after about delay - 1 seconds and ends the
// process. The script goes into the run directory, which is writable even when the executable's
// folder is not (an installed client). The delay is 2 unless one of at least 1 is given. Nothing
// happens when the executable's name is not a file in the working directory: the client expects to
// be started from its own folder.
void restartClient(std::optional<int> delaySeconds, const ProcessControl& process,
                   const std::filesystem::path& runDirectory);

} // namespace orvane
