#include "support/Unprivileged.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace orvane::test {

bool runUnprivileged(const std::string& folder, const std::function<bool()>& check)
{
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        if (geteuid() == 0) {
            // Others may enter the temporary folders; what a test makes read-only stays so.
            for (std::filesystem::path p = folder; p.has_relative_path(); p = p.parent_path()) {
                struct stat info {};
                if (stat(p.c_str(), &info) == 0 && (info.st_mode & S_IXOTH) == 0) {
                    chmod(p.c_str(), info.st_mode | S_IRWXO);
                }
            }
            constexpr gid_t kNobody = 65534;
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
                std::_Exit(2);
            }
        }
        std::_Exit(check() ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace orvane::test
