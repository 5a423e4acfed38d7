// The process keeps its secrets: once hardened it writes no core dump, cannot be traced or read by
// the user's other processes, and creates files for its user alone.
#include "platform/ProcessHardening.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace orvane {
namespace {

TEST(ProcessHardening, AHardenedProcessIsNotDumpableHasNoCoreAndCreatesPrivateFiles)
{
    // In a child of its own: the flags stay with the process that set them.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::umask(022);
        if (::prctl(PR_GET_DUMPABLE) != 1 || !hardenProcess()) {
            std::_Exit(10);
        }
        rlimit core{};
        ::getrlimit(RLIMIT_CORE, &core);
        const mode_t mask = ::umask(0);
        const int code = (::prctl(PR_GET_DUMPABLE) == 0 ? 0 : 1) |
                         (core.rlim_cur == 0 && core.rlim_max == 0 ? 0 : 2) | (mask == 077 ? 0 : 4);
        std::_Exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: still dumpable, 2: core dumps on, 4: files open to others, "
                                         "10: could not harden";
}

TEST(ProcessHardening, AWipedSecretLeavesNothingInItsBuffer)
{
    std::string secret = "demo123456-a-password-longer-than-the-short-string-buffer";
    secret.resize(6); // shorter now, but the bytes behind stay in the buffer
    const char* buffer = secret.data();
    const std::size_t capacity = secret.capacity();
    wipeSecret(secret);
    EXPECT_TRUE(secret.empty());
    ASSERT_EQ(secret.data(), buffer) << "wiped in place";
    for (std::size_t i = 0; i < capacity; ++i) {
        EXPECT_EQ(buffer[i], '\0') << "byte " << i;
    }
}

} // namespace
} // namespace orvane
