#include "platform/Restart.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace orvane {

namespace fs = std::filesystem;

namespace {

void writeAll(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Runs in the grandchild after fork: only async-signal-safe calls until exec.
[[noreturn]] void execScript(const char* directory, char* const argv[], int errorPipe)
{
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction defaultAction = {};
    defaultAction.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &defaultAction, nullptr);

    int error = 0;
    if (::chdir(directory) != 0) {
        error = errno;
    } else {
        const int devNull = ::open("/dev/null", O_RDONLY);
        if (devNull > 0) {
            ::dup2(devNull, STDIN_FILENO);
            ::close(devNull);
        }
        ::execve("/bin/sh", argv, environ);
        error = errno;
    }
    writeAll(errorPipe, &error, sizeof error);
    ::_exit(127);
}

} // namespace

ProcessControl currentProcess()
{
    std::error_code error;
    ProcessControl process;
    process.executable = fs::read_symlink("/proc/self/exe", error);
    process.workingDirectory = fs::current_path(error);
    process.startDetached = startDetachedScript;
    process.endProcess = [](int exitCode) {
        endProcessNow(exitCode);
    };
    return process;
}

bool startDetachedScript(const fs::path& script, const fs::path& directory)
{
    // Everything the children use is prepared before fork.
    std::string scriptPath = script.string();
    const std::string directoryPath = directory.string();
    char shellName[] = "sh";
    char* const argv[] = {shellName, scriptPath.data(), nullptr};

    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(errorPipe[0]);
        ::close(errorPipe[1]);
        return false;
    }
    if (child == 0) {
        ::close(errorPipe[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild != 0) {
            ::_exit(grandchild < 0 ? 1 : 0);
        }
        execScript(directoryPath.c_str(), argv, errorPipe[1]);
    }
    ::close(errorPipe[1]);

    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes without data when exec succeeded (close-on-exec), or carries its errno.
    int execError = 0;
    ssize_t got = 0;
    do {
        got = ::read(errorPipe[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    ::close(errorPipe[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

void endProcessNow(int exitCode)
{
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

std::string shellQuote(std::string_view text)
{
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    quoted += '\'';
    return quoted;
}

std::string handOverScriptText(const HandOver& handOver)
{
    std::string text = "#!/bin/sh\n";
    text += "sleep " + std::to_string(std::max(0, handOver.pauseSeconds)) + "\n";
    if (!handOver.removeExecutable.empty()) {
        text += "rm -f -- " + shellQuote(handOver.removeExecutable) + "\n";
    }
    // The shell keeps reading the script it has open, so it can delete itself before the exec.
    text += "rm -f -- " + shellQuote(handOver.scriptName) + "\n";
    const bool absolute = handOver.startExecutable.starts_with('/');
    text +=
        "exec " + shellQuote(absolute ? handOver.startExecutable : "./" + handOver.startExecutable) + "\n";
    return text;
}

bool startHandOver(const HandOver& handOver, const fs::path& directory, const ProcessControl& process)
{
    const fs::path script = directory / handOver.scriptName;
    {
        std::ofstream out(script, std::ios::binary | std::ios::trunc);
        out << handOverScriptText(handOver);
        out.close();
        if (!out) {
            return false;
        }
    }
    return process.startDetached(script, directory);
}

void restartClient(std::optional<int> delaySeconds, const ProcessControl& process,
                   const fs::path& runDirectory)
{
    const int delay = delaySeconds && *delaySeconds >= 1 ? *delaySeconds : 2;
    const std::string name = process.executable.filename().string();
    std::error_code error;
    if (name.empty() || !fs::is_regular_file(process.workingDirectory / name, error)) {
        return;
    }
    // The old script waited by pinging delay times one second apart: about delay - 1 seconds.
    const fs::path executable = fs::absolute(process.executable, error);
    const HandOver handOver{delay - 1, std::string(kRestartScriptName), {}, executable.string()};
    startHandOver(handOver, runDirectory, process);
    process.endProcess(0);
}

} // namespace orvane
