#include "files/OwnFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>
#include <vector>

namespace orvane {

namespace {

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // Closes now; false when the close reported an error (a write that never reached the disk).
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAllBytes(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Group and others lose their rights on a regular file of ours.
bool narrowOpenFile(int fd, const struct stat& info)
{
    if ((info.st_mode & 077) == 0 || info.st_uid != ::geteuid()) {
        return true;
    }
    return ::fchmod(fd, info.st_mode & 07700) == 0;
}

void syncFolder(const std::filesystem::path& folder)
{
    const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
}

} // namespace

FileKind fileKind(const std::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        return S_ISREG(info.st_mode) ? FileKind::Regular : FileKind::Other;
    }
    struct stat link {};
    return errno == ENOENT && ::lstat(path.c_str(), &link) != 0 ? FileKind::Missing : FileKind::Other;
}

FileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    FileRead result;
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        result.outcome = errno == ENOENT ? FileRead::Outcome::Missing : FileRead::Outcome::Failed;
        return result;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.outcome = FileRead::Outcome::NotRegular;
        return result;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        result.outcome = FileRead::Outcome::TooLarge;
        return result;
    }
    // The size may change while reading: read to the end, one byte past the limit at most.
    std::string bytes(maxBytes + 1 > 65536 ? 65536 : maxBytes + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > maxBytes) {
                result.outcome = FileRead::Outcome::TooLarge;
                return result;
            }
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return result;
        }
        if (n == 0) {
            break;
        }
        filled += static_cast<std::size_t>(n);
    }
    bytes.resize(filled);
    result.outcome = FileRead::Outcome::Read;
    result.bytes = std::move(bytes);
    return result;
}

bool writeFileWhole(const std::filesystem::path& target, std::string_view bytes)
{
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string temporary = (folder / ("." + target.filename().string() + ".new-XXXXXX")).string();
    // mkstemp: a fresh name of our own, created 0600, never a file someone put there.
    FileDescriptor fd(::mkstemp(temporary.data()));
    if (fd.get() < 0) {
        return false;
    }
    const bool written = writeAllBytes(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    if (!fd.close() || !written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    syncFolder(folder);
    return true;
}

bool createOwnFolders(const std::filesystem::path& folder)
{
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        return true;
    }
    if (folder.has_parent_path() && folder.parent_path() != folder &&
        !createOwnFolders(folder.parent_path())) {
        return false;
    }
    if (::mkdir(folder.c_str(), kOwnFolderMode) == 0) {
        return true;
    }
    return errno == EEXIST && std::filesystem::is_directory(folder, error);
}

bool ensurePrivateFile(const std::filesystem::path& path)
{
    const FileDescriptor fd(
        ::open(path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kOwnFileMode));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    return narrowOpenFile(fd.get(), info);
}

bool restrictToOwner(const std::filesystem::path& path)
{
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        return errno == ENOENT;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return false;
    }
    return !S_ISREG(info.st_mode) || narrowOpenFile(fd.get(), info);
}

} // namespace orvane
