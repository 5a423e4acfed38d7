// The test fixture itself: a sandbox does not outlive the test process that started it.
#include "support/SandboxProcess.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace orvane {
namespace {

using support::SandboxProcess;

bool accepts(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

struct Started {
    int port = 0;
    char dataFile[512] = {};
};

TEST(SandboxFixture, ASandboxEndsWithTheTestProcessThatStartedIt)
{
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t test = fork();
    if (test == 0) {
        // A test process that dies without running any destructor, as a killed one would.
        close(channel[0]);
        SandboxProcess sandbox;
        Started started;
        started.port = sandbox.started() ? sandbox.port() : -1;
        std::strncpy(started.dataFile, sandbox.dataFile().c_str(), sizeof started.dataFile - 1);
        const ssize_t written = write(channel[1], &started, sizeof started);
        _exit(written == sizeof started ? 0 : 1);
    }
    close(channel[1]);
    Started started;
    const ssize_t got = read(channel[0], &started, sizeof started);
    close(channel[0]);
    waitpid(test, nullptr, 0);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof started));
    ASSERT_GT(started.port, 0);

    // It stops on its own; the wait is bounded.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (accepts(started.port) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(accepts(started.port));
    std::filesystem::remove_all(std::filesystem::path(started.dataFile).parent_path());
}

} // namespace
} // namespace orvane
