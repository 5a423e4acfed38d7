// The sandbox's command line, its data file and a platform.ini shared with the client.
#include "SandboxCalls.h"
#include "protocol/StartupRequests.h"
#include "support/SandboxProcess.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orvane {
namespace {

using sandboxtest::keyed;
using support::runSandboxCommand;
using support::SandboxOptions;
using support::SandboxProcess;
using support::SandboxRun;

TEST(SandboxCommandLine, HelpListsEveryOption)
{
    const SandboxRun run = runSandboxCommand({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option :
         {"--port", "--bind", "--data", "--config", "--sms-delay", "--client-version", "--offer-update",
          "--update-key", "--reset", "--help", "-h", "--version", "-v"}) {
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
    }
}

TEST(SandboxCommandLine, VersionIsTheBuildsNumberAndNothingStarts)
{
    for (const char* option : {"--version", "-v"}) {
        const SandboxRun run = runSandboxCommand({option});
        EXPECT_EQ(run.exitCode, 0) << option;
        EXPECT_EQ(run.output, std::string("orvane-sandbox ") + ORVANE_TEST_VERSION + "\n") << option;
    }
    const SandboxRun refused = runSandboxCommand({"-x"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.output.find("--help"), std::string::npos) << refused.output;
}

TEST(SandboxCommandLine, BadOptionsAreNamedAndNothingStarts)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string named; // what the message must mention
    };
    // The rows cover a value that is no number, one above the highest port 65535, negative values,
    // a missing value, a number with a unit, an empty path, a value given to a switch, an unknown
    // option and a file that does not exist. The version row holds a line-break tag, which must
    // not get into the version text.
    const std::vector<Case> cases = {
        {{"--port", "http"}, "--port"},
        {{"--port", "70000"}, "--port"},
        {{"--port=-1"}, "--port"},
        {{"--port"}, "--port"},
        {{"--sms-delay", "-1"}, "--sms-delay"},
        {{"--sms-delay", "5s"}, "--sms-delay"},
        {{"--client-version", "v1</br>x"}, "--client-version"},
        {{"--data", ""}, "--data"},
        {{"--reset=yes"}, "--reset"},
        {{"--verbose"}, "--verbose"},
        {{"--config", "/nonexistent/platform.ini"}, "/nonexistent/platform.ini"},
    };
    for (const Case& c : cases) {
        const SandboxRun run = runSandboxCommand(c.arguments);
        EXPECT_NE(run.exitCode, 0) << c.named;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
        // The word is absent only if the program gave up before announcing its port, so a late
        // complaint after opening it would fail here.
        EXPECT_EQ(run.output.find("listening"), std::string::npos) << run.output;
    }
}

TEST(SandboxCommandLine, ADataFileThatIsNoDatabaseIsReportedNotOverwritten)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("orvane-sandbox-garbage-" + std::to_string(getpid()) + ".db");
    const std::string garbage(4096, 'x');
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the sandbox opens it.
    std::ofstream(file, std::ios::binary) << garbage;
    // Port 0 lets the system pick a free port, so a busy port can't be the cause of the failure
    // expected here.
    const SandboxRun run = runSandboxCommand({"--port", "0", "--data", file.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find(file.string()), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--reset"), std::string::npos) << run.output;
    // The file must still have its 4096 bytes: the program may suggest --reset but must not apply
    // it unasked.
    EXPECT_EQ(std::filesystem::file_size(file), garbage.size());
    std::filesystem::remove(file);
}

TEST(SandboxCommandLine, APortInUseIsRefused)
{
    const SandboxProcess first;
    ASSERT_TRUE(first.started()) << first.error();
    const std::string port = std::to_string(first.port());
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("orvane-sandbox-second-" + std::to_string(getpid()) + ".db");
    // The second sandbox gets a data file of its own, so the port is the only thing the two
    // compete for.
    const SandboxRun second = runSandboxCommand({"--port", port, "--data", data.string()});
    // Removed before the checks so that it goes whatever their outcome; remove() just returns
    // false if the file was never created.
    std::filesystem::remove(data);
    EXPECT_NE(second.exitCode, 0);
    EXPECT_NE(second.output.find("cannot listen on"), std::string::npos) << second.output;
    EXPECT_EQ(first.balance("demo01"), "100.00"); // the first one still answers
}

TEST(SandboxCommandLine, APlatformIniSetsTheSaltPlaceholderAndPaths)
{
    SandboxOptions options;
    options.platformIni = "[platform]\n"
                          "account_api_base = http://127.0.0.1:1/sms/api/\n"
                          "code_api_base = http://127.0.0.1:1/sms/api/cv1/\n"
                          "request_salt = 135790\n"
                          "config_placeholder = abcdefghijklmno\n";
    const SandboxProcess sandbox(options);
    ASSERT_TRUE(sandbox.started()) << sandbox.error();
    ASSERT_EQ(sandbox.platform().requestSalt, "135790");
    EXPECT_EQ(sandbox.endpoints().accountBase, sandbox.origin() + "/sms/api/");

    EXPECT_TRUE(requestServerConfig(sandbox.client(), "abcdefghijklmno").has_value());
    EXPECT_FALSE(
        requestServerConfig(sandbox.client(), builtInPlatformConfig().configPlaceholder).has_value());

    const LoginResult login = requestLogin(sandbox.client(), "demo01", "demo123456", "");
    ASSERT_EQ(login.outcome, LoginOutcome::Accepted);
    EXPECT_EQ(login.accountBase, sandbox.origin() + "/sms/api/");

    const PlatformClient demo = sandbox.client("demo01", "demo123456");
    EXPECT_EQ(demo.sealed(RequestKind::ReadOnly, keyed(demo, {"u", "hq_shop", true})),
              "|1001|1002|1005|1006|2001|");
    // A client still on the built-in salt can neither seal for it nor sign for it.
    const PlatformClient stale(sandbox.endpoints(), builtInPlatformConfig().requestSalt,
                               {"demo01", "demo123456", ""});
    EXPECT_TRUE(stale.sealed(RequestKind::ReadOnly, keyed(stale, {"u", "hq_shop", true})).empty());
    const std::string added =
        stale.form(RequestKind::Changing, "?u=sc_shop",
                   {{"zh", "demo01"}, {"mm", "demo123456"}, {"xmid", "1003"}, {"key", stale.key()}});
    EXPECT_EQ(added.find('1'), std::string::npos) << added;
    // The built-in paths are not served.
    PlatformClient builtInPaths = sandbox.client();
    builtInPaths.setEndpoints({sandbox.origin() + "/api/", sandbox.origin() + "/api/cv1/"});
    EXPECT_FALSE(requestServerConfig(builtInPaths, "abcdefghijklmno").has_value());
}

TEST(SandboxControl, RefusesMeaninglessRequests)
{
    const SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.started()) << sandbox.error();
    // The sandbox clock moves forward only: a step of zero is refused like a step back.
    for (const int seconds : {0, -5}) {
        EXPECT_FALSE(sandbox.advanceClock(seconds)) << seconds;
    }
    EXPECT_FALSE(sandbox.deliver("", "text"));
    EXPECT_FALSE(sandbox.deliver("13900000000", "")) << "no text";
    EXPECT_EQ(sandbox.balance("demo01"), "100.00");
    // An unknown account gives an empty text, which keeps it apart from an account whose balance
    // is zero.
    EXPECT_EQ(sandbox.balance("nobody"), "");
    // The refused deliveries must leave nothing behind, so the list of holds is still empty.
    EXPECT_TRUE(sandbox.holds().empty());
}

} // namespace
} // namespace orvane
