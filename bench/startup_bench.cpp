// Start-up time and peak memory of the client against the smallest Qt Widgets program
// (minimal_window), side by side on this machine. The client is orvane-probed, the client built
// with the start-up probe (bench/StartupProbe.h). Each program runs as a child with
// ORVANE_STARTUP_PROBE set, so it quits right after its first window's first frame; the time is
// from fork to that moment, the memory the child's peak resident set (wait4), the CPU time the
// child's user and system time to its end (steadier than the wall time on a busy machine). Prints
// the medians and the ratios:
//   login window:  the client's login window against the minimal window
//   login settled: the same, both programs ending two seconds after their first frame (the
//                  client's start-up request has been answered by then)
//   main window:   the client logged in automatically against the sandbox, up to its main window
// Usage: startup_bench [runs]   (default 9; QT_QPA_PLATFORM defaults to offscreen; ORVANE_STARTUP_KEEP
// keeps the prepared client folders)
#include "platform/SecretProtector.h"
#include "store/LocalStore.h"
#include "support/SandboxProcess.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Run {
    double milliseconds = 0;
    double cpuMilliseconds = 0; // user and system time of the whole run
    long peakKiB = 0;
    bool shown = false;
};

// Runs the program until it reports its first frame (or ends), and then lingerMs longer; nothing
// else it prints is kept.
Run runOnce(const fs::path& program, const char* windowClass, const fs::path& dataHome, int lingerMs = 0)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        setenv("ORVANE_STARTUP_PROBE", windowClass, 1);
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        setenv("ORVANE_STARTUP_PROBE_LINGER_MS", std::to_string(lingerMs).c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    Run run;
    std::string output;
    char buffer[256];
    // A program that never shows its window (a login that fails, say) is ended after a while.
    const Clock::time_point deadline = start + std::chrono::seconds(30);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{pipeEnds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            kill(child, SIGKILL);
            break;
        }
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        output.append(buffer, static_cast<std::size_t>(got));
        if (!run.shown && output.find("shown\n") != std::string::npos) {
            run.shown = true;
            run.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.peakKiB = usage.ru_maxrss;
    const auto toMs = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_usec) / 1000.0;
    };
    run.cpuMilliseconds = toMs(usage.ru_utime) + toMs(usage.ru_stime);
    return run;
}

struct Summary {
    double milliseconds = 0;
    double cpuMilliseconds = 0;
    double peakMiB = 0;
    int failed = 0;
};

template <typename Value> Value median(std::vector<Value> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Summary medianOf(const std::vector<Run>& runs)
{
    Summary summary;
    std::vector<double> times, cpuTimes;
    std::vector<long> peaks;
    for (const Run& run : runs) {
        if (!run.shown) {
            ++summary.failed;
            continue;
        }
        times.push_back(run.milliseconds);
        cpuTimes.push_back(run.cpuMilliseconds);
        peaks.push_back(run.peakKiB);
    }
    if (times.empty()) {
        return summary;
    }
    summary.milliseconds = median(times);
    summary.cpuMilliseconds = median(cpuTimes);
    summary.peakMiB = static_cast<double>(median(peaks)) / 1024.0;
    return summary;
}

// The client's executable linked into a folder of its own, with a platform.ini pointing at the
// sandbox and a settings file that remembers demo01, logging in automatically or not.
bool prepareClientFolder(const fs::path& folder, const fs::path& built,
                         const orvane::support::SandboxProcess& sandbox, bool autoLogin)
{
    std::error_code error;
    fs::create_directories(folder / "data", error);
    fs::create_hard_link(built, folder / "orvane", error);
    if (error) {
        fs::copy_file(built, folder / "orvane", fs::copy_options::overwrite_existing, error);
        if (error) {
            return false;
        }
    }
    std::ofstream(folder / "platform.ini")
        << "[platform]\naccount_api_base = " << sandbox.endpoints().accountBase
        << "\ncode_api_base = " << sandbox.endpoints().codeBase << "\n";
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    orvane::LocalStore store(folder.string(), orvane::makeUserSecretProtector());
    if (!store.prepare()) {
        return false;
    }
    orvane::SettingsUpdate update;
    update.login = orvane::RememberedLogin{"demo01", "demo123456", true};
    update.autoLogin = autoLogin;
    return store.saveSettings(update);
}

void report(const char* name, const Summary& client, const Summary& minimal)
{
    std::printf("%-13s client %7.1f ms (cpu %6.1f) %6.1f MiB | minimal %7.1f ms (cpu %6.1f) %6.1f MiB | "
                "time %.2fx  cpu %.2fx  memory %.2fx",
                name, client.milliseconds, client.cpuMilliseconds, client.peakMiB, minimal.milliseconds,
                minimal.cpuMilliseconds, minimal.peakMiB, client.milliseconds / minimal.milliseconds,
                client.cpuMilliseconds / minimal.cpuMilliseconds, client.peakMiB / minimal.peakMiB);
    if (client.failed + minimal.failed > 0) {
        std::printf("  (%d runs never showed their window)", client.failed + minimal.failed);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char* argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    setenv("QT_QPA_PLATFORM", std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "offscreen",
           1);
    const fs::path bin = ORVANE_BIN_DIR;

    orvane::support::SandboxProcess sandbox;
    if (!sandbox.started()) {
        std::fprintf(stderr, "the sandbox did not start: %s\n", sandbox.error().c_str());
        return 1;
    }
    char folderTemplate[] = "/tmp/orvane-startup-XXXXXX";
    if (mkdtemp(folderTemplate) == nullptr) {
        return 1;
    }
    const fs::path folder = folderTemplate;
    // The login window as a user who logs in by hand sees it at every start; the main window after
    // an automatic login.
    const fs::path byHand = folder / "by-hand";
    const fs::path automatic = folder / "automatic";
    if (!prepareClientFolder(byHand, bin / "orvane-probed", sandbox, false) ||
        !prepareClientFolder(automatic, bin / "orvane-probed", sandbox, true)) {
        std::fprintf(stderr, "could not prepare the client's folders in %s\n", folder.c_str());
        return 1;
    }

    // Alternating, so that a change in the machine's load touches both sides alike.
    constexpr int kSettleMs = 2000;
    std::vector<Run> minimal, login, minimalSettled, loginSettled, main;
    for (int n = 0; n < runs; ++n) {
        minimal.push_back(runOnce(bin / "minimal_window", "QWidget", byHand / "data"));
        login.push_back(runOnce(byHand / "orvane", "orvane::LoginWindow", byHand / "data"));
        minimalSettled.push_back(runOnce(bin / "minimal_window", "QWidget", byHand / "data", kSettleMs));
        loginSettled.push_back(runOnce(byHand / "orvane", "orvane::LoginWindow", byHand / "data", kSettleMs));
        main.push_back(runOnce(automatic / "orvane", "orvane::MainWindow", automatic / "data"));
    }
    const Summary yardstick = medianOf(minimal);
    report("login window", medianOf(login), yardstick);
    report("login settled", medianOf(loginSettled), medianOf(minimalSettled));
    report("main window", medianOf(main), yardstick);
    // ORVANE_STARTUP_KEEP keeps the prepared folders, to start the client from them by hand.
    if (std::getenv("ORVANE_STARTUP_KEEP") != nullptr) {
        std::printf("folders kept in %s\n", folder.c_str());
    } else {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    return 0;
}
