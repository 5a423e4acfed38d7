#pragma once
// A running orvane-sandbox for tests: the built binary started on an ephemeral loopback port
// with a fresh data file in a temporary folder, stopped again when the object goes (or when the
// thread that made the object ends). Texts in and out are GBK, like everywhere in the client's core.
//
//   SandboxProcess sandbox;
//   ASSERT_TRUE(sandbox.started()) << sandbox.error();
//   PlatformClient client = sandbox.loggedIn("demo01", "demo123456");
//   ... take a number, then sandbox.advanceClock(sandbox.smsDelaySeconds()) delivers its SMS.
#include "protocol/PlatformClient.h"
#include "protocol/PlatformConfig.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace orvane::support {

struct SandboxOptions {
    // Long enough that no SMS arrives by itself while a test runs; advanceClock delivers them.
    int smsDelaySeconds = 600;
    std::string clientVersion;               // empty: the sandbox's own "v1"
    std::string platformIni;                 // non-empty: the text of a platform.ini handed over as --config
    std::vector<std::string> extraArguments; // appended to the command line as they stand
};

// One taken number as the control endpoint reports it.
struct SandboxHold {
    std::string id, phone, account, projectId;
    std::string state; // "waiting", "received", "released", "blacklisted" or "expired"
    std::string operatorName, province, city;
    bool isVirtual = false;
    std::string code;    // the code of a template SMS; empty before delivery and for delivered texts
    std::string message; // the SMS, once delivered
};

class SandboxProcess {
public:
    explicit SandboxProcess(SandboxOptions options = {});
    ~SandboxProcess();
    SandboxProcess(const SandboxProcess&) = delete;
    SandboxProcess& operator=(const SandboxProcess&) = delete;

    bool started() const { return port_ > 0; }
    std::string error() const;  // why it did not start, with the sandbox's output
    std::string output() const; // what the sandbox printed so far
    int smsDelaySeconds() const { return options_.smsDelaySeconds; }

    int port() const { return port_; }
    std::string origin() const;                                  // "http://127.0.0.1:PORT"
    const PlatformConfig& platform() const { return platform_; } // salt and placeholder it uses
    ApiEndpoints endpoints() const;                              // its two API bases
    // A client of the sandbox for the account (GBK), without a token.
    PlatformClient client(const std::string& account = {}, const std::string& password = {}) const;
    // The same after a login, with its session (token and account base); without a token when the
    // login fails.
    PlatformClient loggedIn(const std::string& account, const std::string& password) const;
    std::string dataFile() const;

    // The control endpoint.
    std::string controlUrl() const; // origin() + "/control/"
    bool deliver(const std::string& phone, const std::string& text) const;
    bool advanceClock(int seconds) const;
    std::string state() const;
    std::vector<SandboxHold> holds() const;
    std::string balance(const std::string& account) const; // "100.00"; empty for an unknown account

    // Ends the process now (the destructor does it too).
    void stop();

private:
    struct Output;
    SandboxOptions options_;
    PlatformConfig platform_;
    std::string folder_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::string error_;
    std::shared_ptr<Output> output_;
};

// Runs the sandbox binary with the arguments until it exits, for command-line tests.
struct SandboxRun {
    int exitCode = -1;  // -1 when it did not exit normally in time
    std::string output; // standard output and error together
};
SandboxRun runSandboxCommand(const std::vector<std::string>& arguments);

} // namespace orvane::support
