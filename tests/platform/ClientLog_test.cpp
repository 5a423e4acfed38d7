// The log a user can send: bounded rotated files, requests named without what they carry, and the
// backtrace a fatal signal leaves before the process ends.
#include "platform/ClientLog.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvane {
namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LogFile, RotatesIntoAFewFilesOfBoundedSize)
{
    test::TempFolder folder;
    const fs::path path = folder.path() / "orvane.log";
    {
        LogFile log(path, {.maxBytes = 100, .keptFiles = 2});
        ASSERT_TRUE(log.isOpen());
        // Lines of 30 bytes with their line break: three fit a file, the fourth starts the next.
        for (int line = 0; line < 20; ++line) {
            log.write(std::string(28, 'a') + static_cast<char>('A' + line));
        }
    }
    EXPECT_TRUE(fs::exists(path));
    EXPECT_TRUE(fs::exists(path.string() + ".1"));
    EXPECT_TRUE(fs::exists(path.string() + ".2"));
    EXPECT_FALSE(fs::exists(path.string() + ".3"));
    for (const std::string& name : {path.string(), path.string() + ".1", path.string() + ".2"}) {
        EXPECT_LE(fs::file_size(name), 100U) << name;
    }
    // The newest lines are in the current file, the ones before them in .1, then .2.
    EXPECT_EQ(fileText(path), std::string(28, 'a') + "S\n" + std::string(28, 'a') + "T\n");
    EXPECT_EQ(fileText(path.string() + ".1").substr(28, 1), "P");
    EXPECT_EQ(fileText(path.string() + ".2").substr(28, 1), "M");

    // A new process appends to what is there, counting its size.
    LogFile again(path, {.maxBytes = 100, .keptFiles = 2});
    again.write(std::string(28, 'b') + "U");
    EXPECT_EQ(fs::file_size(path), 90U);
    again.write(std::string(28, 'b') + "V");
    EXPECT_EQ(fileText(path), std::string(28, 'b') + "V\n");
    EXPECT_EQ((fs::status(path).permissions() & fs::perms::all),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(ClientLog, RequestsAreNamedWithoutWhatTheyCarry)
{
    struct Case {
        HttpMethod method;
        const char* url;
        const char* name;
    };
    const std::vector<Case> cases = {
        {HttpMethod::Get,
         "http://127.0.0.1:18480/api/?action=getPhone&token=T0KEN&sid=1001&phone=13800138000",
         "GET /api/?action=getPhone"},
        {HttpMethod::Post, "http://127.0.0.1:18480/api/?t=money", "POST /api/?t=money"},
        {HttpMethod::Post, "https://platform.example/api/cv1/", "POST /api/cv1/"},
        {HttpMethod::Get, "http://h/api/?token=T0KEN&action=getMessage", "GET /api/"},
        {HttpMethod::Get, "http://h/api/?zh=demo01&mm=demo123456", "GET /api/"},
        {HttpMethod::Get, "http://h/api/?action=get%20phone", "GET /api/"},
        {HttpMethod::Get, "http://user:secret@h/update/v2#frag", "GET /update/v2"},
        {HttpMethod::Get, "http://h", "GET /"},
        {HttpMethod::Get, "http://h/qr/api.php?text=wxp://f2f0abc", "GET /qr/api.php"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(operationName(c.method, c.url), c.name) << c.url;
    }
    EXPECT_EQ(addressForLog("https://user:secret@platform.example:8443/api/?key=1#x"),
              "https://platform.example:8443/api/");
}

TEST(ClientLog, TransfersAreLoggedWithDurationAndOutcomeAndNothingSecret)
{
    test::TempFolder folder;
    ASSERT_TRUE(startClientLog(folder.path()));
    logEvent("client started");
    PlatformConfig config = builtInPlatformConfig();
    config.accountApiBase = "https://user:secret@platform.example/api/";
    logPlatformAddresses(config);
    reportTransfer({"http://127.0.0.1:1/api/?action=getMessage&token=T0KEN&phone=13800138000&code=654321",
                    HttpMethod::Get, RequestKind::ReadOnly, ExchangeFailure::None, 200, 42,
                    std::chrono::milliseconds(120)});
    reportTransfer({"http://127.0.0.1:1/api/?t=money&zh=demo01&mm=demo123456&daan=%E8%93%9D",
                    HttpMethod::Post, RequestKind::Changing, ExchangeFailure::Connect, 0, 0,
                    std::chrono::milliseconds(15000)});
    stopClientLog();
    const std::string text = fileText(folder.path() / "orvane.log");
    EXPECT_NE(text.find(" client started\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" account API https://platform.example/api/\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" code API " + builtInPlatformConfig().codeApiBase + "\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    EXPECT_NE(text.find(" GET /api/?action=getMessage 120 ms: HTTP 200, 42 bytes\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find(" POST /api/?t=money 15000 ms: failed (Connect)\n"), std::string::npos) << text;
    for (const char* secret : {"T0KEN", "13800138000", "654321", "demo01", "demo123456", "daan", "%E8"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    // Stopped, the log takes nothing more.
    logEvent("after the end");
    EXPECT_EQ(fileText(folder.path() / "orvane.log").find("after the end"), std::string::npos);
}

TEST(ClientLog, AFatalSignalLeavesItsBacktraceBeforeTheProcessEnds)
{
    for (const int signal : {SIGSEGV, SIGABRT}) {
        test::TempFolder folder;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!startClientLog(folder.path())) {
                _exit(3);
            }
            logEvent("about to fail");
            if (signal == SIGABRT) {
                std::abort();
            }
            // A real fault, not a raised signal: a write into a page that may only be read (the
            // sanitizers have nothing to say about that address; the processor refuses the write).
            void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (page == MAP_FAILED) {
                _exit(5);
            }
            *static_cast<volatile int*>(page) = 1;
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The process still ends by its signal, as without the log.
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
        const std::string text = fileText(folder.path() / "orvane.log");
        const std::string header =
            "fatal signal " + std::string(signal < 10 ? "00" : "0") + std::to_string(signal);
        const std::size_t at = text.find(header);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_LT(text.find("about to fail"), at);
        // Frames as backtrace_symbols_fd writes them: "program(+0x...)[0x...]", this test's among them.
        EXPECT_NE(text.find("platform_tests", at), std::string::npos) << text;
        EXPECT_NE(text.find("end of backtrace\n", at), std::string::npos) << text;
    }
}

} // namespace
} // namespace orvane
