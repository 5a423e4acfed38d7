#include "platform/FolderLock.h"

#include "files/OwnFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

namespace orvane {

FolderLock::FolderLock(const std::string& folder, std::chrono::milliseconds patience)
{
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    fd_ =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kOwnFileMode);
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        outcome_ = Outcome::Unavailable;
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    constexpr std::chrono::milliseconds kPoll{50};
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            outcome_ = Outcome::Taken;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            outcome_ = Outcome::Unavailable;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            outcome_ = Outcome::HeldElsewhere;
            return;
        }
        std::this_thread::sleep_for(kPoll);
    }
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

} // namespace orvane
