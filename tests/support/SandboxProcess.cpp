#include "support/SandboxProcess.h"

#include "net/Transport.h"
#include "protocol/Session.h"
#include "text/Text.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace orvane::support {

namespace {

using Clock = std::chrono::steady_clock;

// Limits the wait for the listening line, and also the whole reading time of a run in
// runSandboxCommand.
constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr auto kStopLimit = std::chrono::seconds(10);
constexpr std::size_t kKeptOutput = 1 << 20;
constexpr std::string_view kListening = "listening on http://";

std::string sandboxBinary()
{
    return ORVANE_BIN_DIR "/orvane-sandbox";
}

// Starts the binary with stdout and stderr on one pipe; returns the pid and the pipe's read end.
// The sandbox gets SIGTERM when the thread that started it ends, so a test process that dies or
// is killed leaves no sandbox behind.
bool spawn(const std::vector<std::string>& arguments, pid_t& pid, int& readEnd, std::string& error)
{
    int pipeEnds[2];
    // Close-on-exec keeps both ends out of other programs this process starts; a stray copy of the
    // write end would keep readers from ever seeing the end of output. The copies made by dup2 do
    // not carry the flag, so the sandbox keeps its stdout and stderr.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = "pipe failed";
        return false;
    }
    std::vector<std::string> all{sandboxBinary()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of all, which must stay unchanged until exec. The array
    // is built before the fork because allocating memory in the child is not async-signal-safe.
    std::vector<char*> argv;
    argv.reserve(all.size());
    for (std::string& argument : all) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    const pid_t parent = getpid();
    pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died between fork and prctl, the death signal would never come, so the
        // child checks that it still has the same parent.
        if (getppid() != parent) {
            _exit(127);
        }
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        execv(argv[0], argv.data());
        // Reached only when exec fails. The parent sees output that ends without a listening line,
        // or exit code 127 in runSandboxCommand.
        _exit(127);
    }
    // The parent has to drop its own write end, or read would not report the end of output after
    // the sandbox exits.
    close(pipeEnds[1]);
    if (pid < 0) {
        close(pipeEnds[0]);
        error = "cannot start " + all.front();
        return false;
    }
    readEnd = pipeEnds[0];
    return true;
}

// Reads what is there within the time left; false at the end of the output or when time is up.
bool readSome(int fd, Clock::time_point deadline, std::string& into)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
        return false;
    }
    pollfd watched{fd, POLLIN, 0};
    if (poll(&watched, 1, static_cast<int>(left)) <= 0) {
        return false;
    }
    char buffer[4096];
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) {
        return false;
    }
    into.append(buffer, static_cast<std::size_t>(count));
    return true;
}

// Waits for the process to end within limit; its exit code, or -1.
int waitFor(pid_t pid, Clock::duration limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    while (true) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // A process killed by a signal gives -1. The separate -2 below means it was not
            // collected: time ran out or waitpid failed.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (done < 0 || Clock::now() >= deadline) {
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Asks with SIGTERM first and, after kStopLimit, forces the end with SIGKILL. The child is reaped
// here, so the pid must not be used afterwards.
void endProcess(pid_t pid)
{
    kill(pid, SIGTERM);
    if (waitFor(pid, kStopLimit) == -2) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

std::string pathOf(const std::string& url)
{
    const std::size_t scheme = url.find("://");
    const std::size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return slash == std::string::npos ? "/" : url.substr(slash);
}

HttpResponse control(const std::string& url, HttpMethod method, const std::string& body = {})
{
    HttpRequest request;
    request.url = url;
    request.method = method;
    request.body = body;
    return requestObjectTransport(request);
}

std::string formValue(const std::string& utf8)
{
    return urlEncode(utf8, UrlSafe::KeepSafe, UrlBytes::AsIs);
}

} // namespace

// The sandbox's output, drained on a thread of its own so that the sandbox never blocks on a
// full pipe.
struct SandboxProcess::Output {
    int fd = -1;
    mutable std::mutex mutex;
    std::string text;
    std::thread drain;

    void add(const std::string& more)
    {
        std::lock_guard lock(mutex);
        // The size is checked before appending, so the last piece may pass the limit. Later output
        // is dropped but still read, which keeps the pipe from filling.
        if (text.size() < kKeptOutput) {
            text += more;
        }
    }
    std::string copy() const
    {
        std::lock_guard lock(mutex);
        return text;
    }
    void startDraining()
    {
        drain = std::thread([this] {
            char buffer[4096];
            ssize_t count = 0;
            while ((count = read(fd, buffer, sizeof buffer)) > 0) {
                add(std::string(buffer, static_cast<std::size_t>(count)));
            }
        });
    }
    ~Output()
    {
        // The thread still reads fd, so it is joined before the close. The join returns only once
        // the pipe ends, which is why the process must be stopped first.
        if (drain.joinable()) {
            drain.join();
        }
        if (fd >= 0) {
            close(fd);
        }
    }
};

SandboxProcess::SandboxProcess(SandboxOptions options)
    : options_(std::move(options)), platform_(builtInPlatformConfig()), output_(std::make_shared<Output>())
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-sandbox-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern then holds the real folder name.
    if (mkdtemp(pattern.data()) == nullptr) {
        error_ = "cannot make a temporary folder";
        return;
    }
    folder_ = pattern;

    std::vector<std::string> arguments{"--port",    "0",           "--bind",
                                       "127.0.0.1", "--data",      dataFile(),
                                       "--reset",   "--sms-delay", std::to_string(options_.smsDelaySeconds)};
    if (!options_.clientVersion.empty()) {
        arguments.insert(arguments.end(), {"--client-version", options_.clientVersion});
    }
    if (!options_.platformIni.empty()) {
        const std::string ini = folder_ + "/platform.ini";
        std::ofstream(ini, std::ios::binary) << options_.platformIni;
        arguments.insert(arguments.end(), {"--config", ini});
        std::ostringstream ignored;
        // The same text is applied to platform_, so clients made here use the settings the sandbox
        // was given.
        applyPlatformIni(platform_, options_.platformIni, ini, ignored);
    }
    arguments.insert(arguments.end(), options_.extraArguments.begin(), options_.extraArguments.end());

    if (!spawn(arguments, pid_, output_->fd, error_)) {
        return;
    }
    const Clock::time_point deadline = Clock::now() + kStartLimit;
    std::string seen;
    while (readSome(output_->fd, deadline, seen)) {
        const std::size_t found = seen.find(kListening);
        // A read may cut the line anywhere, so the port is taken only once the newline has
        // arrived; otherwise 40123 could be read as 401.
        const std::size_t lineEnd = found == std::string::npos ? found : seen.find('\n', found);
        if (lineEnd != std::string::npos) {
            const std::string address =
                seen.substr(found + kListening.size(), lineEnd - found - kListening.size());
            port_ = std::atoi(address.substr(address.rfind(':') + 1).c_str());
            break;
        }
    }
    // Output read during the start is stored before draining begins, so the text stays in order
    // and two readers never share the pipe.
    output_->add(seen);
    if (port_ <= 0) {
        error_ = "the sandbox did not report that it listens; its output:\n" + output_->copy();
        port_ = 0;
        endProcess(pid_);
        pid_ = -1;
        return;
    }
    output_->startDraining();
}

SandboxProcess::~SandboxProcess()
{
    stop();
    output_.reset();
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

void SandboxProcess::stop()
{
    if (pid_ > 0) {
        endProcess(pid_);
        // Makes a second call harmless: a reaped pid may already belong to another process. port_
        // stays, so origin() still gives the old address.
        pid_ = -1;
    }
}

std::string SandboxProcess::error() const
{
    return error_;
}

std::string SandboxProcess::output() const
{
    return output_->copy();
}

std::string SandboxProcess::origin() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

ApiEndpoints SandboxProcess::endpoints() const
{
    // Keeps only the path of each configured base and puts the sandbox's origin in front.
    return ApiEndpoints{origin() + pathOf(platform_.accountApiBase),
                        origin() + pathOf(platform_.codeApiBase)};
}

PlatformClient SandboxProcess::client(const std::string& account, const std::string& password) const
{
    return PlatformClient(endpoints(), platform_.requestSalt, Credentials{account, password, {}});
}

PlatformClient SandboxProcess::loggedIn(const std::string& account, const std::string& password) const
{
    const PlatformClient anonymous = client(account, password);
    const std::optional<Session> session = logIn(anonymous, account, password, {});
    return session ? PlatformClient(session->endpoints, platform_.requestSalt, session->credentials())
                   : anonymous;
}

std::string SandboxProcess::dataFile() const
{
    return folder_ + "/sandbox.db";
}

std::string SandboxProcess::controlUrl() const
{
    return origin() + "/control/";
}

bool SandboxProcess::deliver(const std::string& phone, const std::string& text) const
{
    const std::string body = "number=" + formValue(phone) + "&text=" + formValue(gbkToUtf8(text));
    return control(controlUrl() + "deliver", HttpMethod::Post, body).status == 200;
}

bool SandboxProcess::advanceClock(int seconds) const
{
    return control(controlUrl() + "advance", HttpMethod::Post, "seconds=" + std::to_string(seconds)).status ==
           200;
}

std::string SandboxProcess::state() const
{
    const HttpResponse response = control(controlUrl() + "state", HttpMethod::Get);
    // A failed request gives an empty string, so holds() and balance() then find no matching
    // lines.
    return response.status == 200 ? utf8ToGbk(response.body) : std::string();
}

std::vector<SandboxHold> SandboxProcess::holds() const
{
    std::vector<SandboxHold> holds;
    for (const std::string& line : splitText(state(), "\n")) {
        std::vector<std::string> cells = splitText(line, "\t");
        if (cells.empty() || cells.front() != "hold") {
            continue;
        }
        // Pads short lines with empty cells so that the indexes up to 13 are valid. The cells do
        // not follow the member order: cell 9 is the virtual flag, and 6 and 7 are not used.
        cells.resize(14);
        holds.push_back(SandboxHold{cells[1], cells[2], cells[3], cells[4], cells[5], cells[8], cells[10],
                                    cells[11], cells[9] == "1", cells[12], cells[13]});
    }
    return holds;
}

std::string SandboxProcess::balance(const std::string& account) const
{
    for (const std::string& line : splitText(state(), "\n")) {
        const std::vector<std::string> cells = splitText(line, "\t");
        if (cells.size() > 4 && cells[0] == "account" && cells[1] == account) {
            return cells[4];
        }
    }
    return {};
}

SandboxRun runSandboxCommand(const std::vector<std::string>& arguments)
{
    SandboxRun run;
    pid_t pid = -1;
    int fd = -1;
    // When the start fails, the reason lands in output and exitCode stays -1.
    if (!spawn(arguments, pid, fd, run.output)) {
        return run;
    }
    const Clock::time_point deadline = Clock::now() + kStartLimit;
    while (readSome(fd, deadline, run.output)) {
    }
    close(fd);
    run.exitCode = waitFor(pid, kStopLimit);
    if (run.exitCode == -2) {
        endProcess(pid);
        run.exitCode = -1;
    }
    return run;
}

} // namespace orvane::support
