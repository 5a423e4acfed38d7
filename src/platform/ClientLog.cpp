#include "platform/ClientLog.h"

#include "net/Transport.h"
#include "platform/RunDirectory.h"

#include <execinfo.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <ctime>
#include <memory>
#include <mutex>

namespace orvane {

namespace {

constexpr std::array kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::array<std::string_view, 4> kOperationKeys = {"action", "t", "u", "act"};
constexpr std::size_t kLongestOperationWord = 32;

std::mutex clientLogMutex;
std::unique_ptr<LogFile> clientLog;

void logWriteText(int fd, const char* text, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, text, size);
        if (written <= 0) {
            return;
        }
        text += written;
        size -= static_cast<std::size_t>(written);
    }
}

template <std::size_t N> void logWriteLiteral(int fd, const char (&text)[N])
{
    logWriteText(fd, text, N - 1);
}

// Runs in the signal handler: only async-signal-safe calls (write, backtrace_symbols_fd, which
// needs no memory of its own, sigaction, raise).
void logFatalSignal(int signal)
{
    const int fd = LogFile::crashDescriptor();
    if (fd >= 0) {
        char number[4] = {'0', '0', '0', '\n'};
        int value = signal;
        for (int index = 2; index >= 0; --index) {
            number[index] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        logWriteLiteral(fd, "fatal signal ");
        logWriteText(fd, number, sizeof number);
        std::array<void*, 64> frames{};
        const int count = ::backtrace(frames.data(), static_cast<int>(frames.size()));
        ::backtrace_symbols_fd(frames.data(), count, fd);
        logWriteLiteral(fd, "end of backtrace\n");
    }
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    ::raise(signal);
}

void installLogFatalSignalHandler()
{
    // backtrace() loads libgcc on its first call, which takes memory: done now, not in the handler.
    std::array<void*, 4> warmUp{};
    ::backtrace(warmUp.data(), static_cast<int>(warmUp.size()));
    // A stack of its own, so that a stack overflow is reported too.
    static std::array<char, 64 * 1024> alternateStack{};
    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = logFatalSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : kFatalSignals) {
        ::sigaction(signal, &action, nullptr);
    }
}

void logTransfer(const TransferReport& report)
{
    logEvent(transferLogLine(report));
}

std::string logTimeStamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &local);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::string stamp(text.data(), length);
    stamp += '.';
    stamp += static_cast<char>('0' + millis / 100);
    stamp += static_cast<char>('0' + millis / 10 % 10);
    stamp += static_cast<char>('0' + millis % 10);
    return stamp;
}

bool isPlainOperationWord(std::string_view text)
{
    if (text.empty() || text.size() > kLongestOperationWord) {
        return false;
    }
    for (const char c : text) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain) {
            return false;
        }
    }
    return true;
}

// The part after "scheme://authority", and the authority without credentials.
struct LoggedUrlParts {
    std::string_view origin; // "http://host:port", credentials removed by the caller
    std::string_view credentials;
    std::string_view path;
    std::string_view query;
};

LoggedUrlParts loggedUrlParts(std::string_view url)
{
    LoggedUrlParts parts;
    const std::size_t scheme = url.find("://");
    const std::size_t authorityStart = scheme == std::string_view::npos ? 0 : scheme + 3;
    const std::size_t pathStart = std::min(url.find_first_of("/?#", authorityStart), url.size());
    std::string_view authority = url.substr(authorityStart, pathStart - authorityStart);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        parts.credentials = authority.substr(0, at + 1);
    }
    parts.origin = url.substr(0, pathStart);
    const std::string_view rest = url.substr(pathStart);
    const std::size_t queryStart = std::min(rest.find('?'), rest.size());
    const std::size_t fragmentStart = std::min(rest.find('#'), rest.size());
    parts.path = rest.substr(0, std::min(queryStart, fragmentStart));
    if (queryStart < fragmentStart) {
        parts.query = rest.substr(queryStart + 1, fragmentStart - queryStart - 1);
    }
    return parts;
}

} // namespace

std::filesystem::path logFolder()
{
    return userDirectory("XDG_STATE_HOME", ".local/state");
}

bool startClientLog(const std::filesystem::path& folder, LogLimits limits)
{
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    auto file = std::make_unique<LogFile>(folder / "orvane.log", limits);
    if (!file->isOpen()) {
        return false;
    }
    {
        const std::lock_guard lock(clientLogMutex);
        clientLog = std::move(file);
    }
    installLogFatalSignalHandler();
    setTransferObserver(logTransfer);
    return true;
}

void stopClientLog()
{
    setTransferObserver(nullptr);
    const std::lock_guard lock(clientLogMutex);
    clientLog.reset();
}

void logEvent(std::string_view text)
{
    const std::lock_guard lock(clientLogMutex);
    if (clientLog) {
        clientLog->write(logTimeStamp() + " " + std::string(text));
    }
}

std::string operationName(HttpMethod method, std::string_view url)
{
    const LoggedUrlParts parts = loggedUrlParts(url);
    std::string name =
        std::string(methodName(method)) + " " + std::string(parts.path.empty() ? "/" : parts.path);
    const std::string_view firstPair =
        parts.query.substr(0, std::min(parts.query.find('&'), parts.query.size()));
    const std::size_t equals = firstPair.find('=');
    if (equals != std::string_view::npos) {
        const std::string_view key = firstPair.substr(0, equals);
        const std::string_view value = firstPair.substr(equals + 1);
        for (const std::string_view operationKey : kOperationKeys) {
            if (key == operationKey && isPlainOperationWord(value)) {
                name += "?" + std::string(firstPair);
            }
        }
    }
    return name;
}

std::string transferLogLine(const TransferReport& report)
{
    std::string line =
        operationName(report.method, report.url) + " " + std::to_string(report.duration.count()) + " ms";
    if (report.failure == ExchangeFailure::None) {
        line +=
            ": HTTP " + std::to_string(report.status) + ", " + std::to_string(report.bodyBytes) + " bytes";
    } else {
        line += std::string(": failed (") + exchangeFailureName(report.failure) + ")";
        if (report.status != 0) {
            line += ", HTTP " + std::to_string(report.status);
        }
    }
    return line;
}

void logPlatformAddresses(const PlatformConfig& config)
{
    const std::pair<const char*, const std::string*> addresses[] = {
        {"account API", &config.accountApiBase},     {"code API", &config.codeApiBase},
        {"recharge page", &config.rechargePageBase}, {"payment gateway", &config.paymentGatewayBase},
        {"QR images", &config.qrImageBase},          {"OpenID broker", &config.openIdBrokerBase},
        {"OpenID return", &config.openIdReturnBase}, {"URL shortener", &config.urlShortenerBase},
    };
    for (const auto& [name, address] : addresses) {
        logEvent(std::string(name) + " " + addressForLog(*address));
    }
}

std::string addressForLog(std::string_view url)
{
    const LoggedUrlParts parts = loggedUrlParts(url);
    std::string origin(parts.origin);
    if (!parts.credentials.empty()) {
        origin.erase(origin.find(parts.credentials), parts.credentials.size());
    }
    return origin + std::string(parts.path);
}

} // namespace orvane
