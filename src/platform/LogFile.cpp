#include "platform/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace orvane {

namespace {

// The file a fatal-signal handler writes to: the newest log file's descriptor.
std::atomic<int> logCrashDescriptor{-1};

void logFileWriteWhole(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

std::filesystem::path rotatedLogPath(const std::filesystem::path& path, int number)
{
    return path.string() + "." + std::to_string(number);
}

} // namespace

LogFile::LogFile(std::filesystem::path path, LogLimits limits) : path_(std::move(path)), limits_(limits)
{
    const std::lock_guard lock(mutex_);
    open();
}

LogFile::~LogFile()
{
    const std::lock_guard lock(mutex_);
    if (fd_ >= 0) {
        int expected = fd_;
        logCrashDescriptor.compare_exchange_strong(expected, -1);
        ::close(fd_);
    }
}

bool LogFile::isOpen() const
{
    return fd_ >= 0;
}

int LogFile::crashDescriptor()
{
    return logCrashDescriptor.load();
}

void LogFile::open()
{
    // Only the user reads the log: it names the account's platform and what was done.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    struct stat info {};
    size_ = fd_ >= 0 && ::fstat(fd_, &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
    if (fd_ >= 0) {
        logCrashDescriptor.store(fd_);
    }
}

void LogFile::rotate()
{
    // The handler keeps a valid descriptor throughout: the new file is open before the old closes.
    const int old = fd_;
    std::error_code ignored;
    std::filesystem::remove(rotatedLogPath(path_, limits_.keptFiles), ignored);
    for (int number = limits_.keptFiles - 1; number >= 1; --number) {
        std::filesystem::rename(rotatedLogPath(path_, number), rotatedLogPath(path_, number + 1), ignored);
    }
    if (limits_.keptFiles >= 1) {
        std::filesystem::rename(path_, rotatedLogPath(path_, 1), ignored);
    } else {
        std::filesystem::remove(path_, ignored);
    }
    open();
    if (old >= 0) {
        ::close(old);
    }
}

void LogFile::write(std::string_view line)
{
    std::string text(line);
    text += '\n';
    const std::lock_guard lock(mutex_);
    if (fd_ < 0) {
        return;
    }
    if (size_ > 0 && size_ + text.size() > limits_.maxBytes) {
        rotate();
        if (fd_ < 0) {
            return;
        }
    }
    logFileWriteWhole(fd_, text.data(), text.size());
    size_ += text.size();
}

} // namespace orvane
