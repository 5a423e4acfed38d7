#pragma once
// A log file of bounded size: lines are appended to NAME; when the next line would make it longer
// than maxBytes, NAME becomes NAME.1 (NAME.1 becomes NAME.2, ...; the oldest of keptFiles goes)
// and a new NAME starts. Safe to write from any thread. The descriptor of the file written now is
// published for a fatal-signal handler (crashDescriptor), which may write there without locks.
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string_view>

namespace orvane {

struct LogLimits {
    std::size_t maxBytes = 512 * 1024; // one file
    int keptFiles = 3;                 // rotated files kept beside the current one
};

class LogFile {
public:
    LogFile(std::filesystem::path path, LogLimits limits);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // False when the file could not be opened (its folder missing or not writable).
    bool isOpen() const;
    // Appends one line (a line break is added); rotates first when the line would not fit.
    void write(std::string_view line);
    const std::filesystem::path& path() const { return path_; }

    // The descriptor of the current file, -1 when none; read from a signal handler.
    static int crashDescriptor();

private:
    void rotate();
    void open();

    std::filesystem::path path_;
    LogLimits limits_;
    std::mutex mutex_;
    int fd_ = -1;
    std::size_t size_ = 0;
};

} // namespace orvane
