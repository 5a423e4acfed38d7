#include "platform/RunDirectory.h"

#include "files/OwnFiles.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace orvane {

namespace {

bool writableDirectory(const std::string& path)
{
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string homeDirectory()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

} // namespace

std::string userDirectory(const char* xdgVariable, const char* homeFallback)
{
    // Relative values are invalid for the XDG variables and are ignored.
    if (const char* base = std::getenv(xdgVariable); base != nullptr && base[0] == '/') {
        return (std::filesystem::path(base) / "orvane").string();
    }
    return (std::filesystem::path(homeDirectory()) / homeFallback / "orvane").string();
}

std::string runDirectory(const std::string& executableDir)
{
    if (writableDirectory(executableDir)) {
        return executableDir;
    }
    std::string data = userDirectory("XDG_DATA_HOME", ".local/share");
    // It holds the login and the numbers: the user's alone.
    createOwnFolders(data);
    return data;
}

} // namespace orvane
