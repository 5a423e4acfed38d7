// orvane-sandbox: a local stand-in of the SMS platform for development and tests.
#include "BuildDefaults.h"
#include "Database.h"
#include "Options.h"
#include "Routes.h"
#include "SandboxClock.h"
#include "SandboxServer.h"
#include "Schema.h"
#include "Seed.h"
#include "Settings.h"
#include "SmsTraffic.h"
#include "Version.h"
#include "areas/Areas.h"
#include "areas/Update.h"

#include <pthread.h>
#include <sodium.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace {

using namespace orvane::sandbox;

constexpr const char* kProgram = "orvane-sandbox";

int fail(const std::string& message, int code = 1)
{
    std::cerr << kProgram << ": " << message << std::endl;
    return code;
}

// The path of an "http://host[:port]/path" URL, and its port when it names one.
std::string pathOf(const std::string& url)
{
    const std::size_t scheme = url.find("://");
    const std::size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return slash == std::string::npos ? "/" : url.substr(slash);
}

std::optional<int> portOf(const std::string& url)
{
    const std::size_t scheme = url.find("://");
    const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const std::string host = url.substr(hostStart, url.find('/', hostStart) - hostStart);
    const std::size_t colon = host.rfind(':');
    if (colon == std::string::npos || host.find(']', colon) != std::string::npos) {
        return std::nullopt;
    }
    try {
        const int port = std::stoi(host.substr(colon + 1));
        return port > 0 && port <= 65535 ? std::optional<int>(port) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Applies --config over the built-in values; false when the file cannot be read.
bool loadPlatform(const Options& options, SandboxSettings& settings)
{
    settings.platform = orvane::builtInPlatformConfig();
    if (options.configFile.empty()) {
        return true;
    }
    std::ifstream in(options.configFile, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Values the file gets wrong are reported and keep the built-in value, exactly as the
    // client treats the same file, so both sides still agree.
    orvane::applyPlatformIni(settings.platform, text.str(), options.configFile, std::cerr);
    return true;
}

void removeDataFile(const std::string& path)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::error_code ignored;
        std::filesystem::remove(path + suffix, ignored);
    }
}

std::string originText(const std::string& address, int port)
{
    const bool ipv6 = address.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + address + "]" : address) + ":" + std::to_string(port);
}

} // namespace

int main(int argc, char* argv[])
{
    const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        return fail(parsed.error + "\nTry '" + std::string(kProgram) + " --help'.", 2);
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    if (options.version) {
        std::cout << kProgram << " " << orvane::build::kVersion << "\n";
        return 0;
    }
    if (sodium_init() < 0) {
        return fail("libsodium cannot be initialised");
    }

    SandboxSettings settings;
    if (!loadPlatform(options, settings)) {
        return fail("cannot read the configuration file '" + options.configFile + "'", 2);
    }
    settings.accountPath = pathOf(settings.platform.accountApiBase);
    settings.codePath = pathOf(settings.platform.codeApiBase);
    if (options.offerUpdate.empty()) {
        settings.clientVersion = options.clientVersion.value_or(settings.clientVersion);
    } else {
        UpdateOptions update;
        update.offerFile = options.offerUpdate;
        update.keyFile = options.updateKey;
        update.version = options.clientVersion.value_or(update.version);
        settings.update = UpdateOffer::load(update, std::cerr);
        if (!settings.update) {
            return 2;
        }
    }
    settings.smsDelaySeconds = options.smsDelaySeconds;
    const int wantedPort =
        options.port.value_or(portOf(settings.platform.accountApiBase).value_or(orvane::build::kSandboxPort));

    if (options.reset) {
        removeDataFile(options.dataFile);
    }
    std::unique_ptr<Database> db;
    std::int64_t clockOffset = 0;
    try {
        db = std::make_unique<Database>(options.dataFile);
        db->transaction([&](Connection& connection) {
            createSchema(connection);
            if (!readMeta(connection, "seeded")) {
                seedDemoWorld(connection);
                writeMeta(connection, "seeded", "1");
            }
            clockOffset = std::stoll(readMeta(connection, "clock_offset").value_or("0"));
        });
    } catch (const std::exception& error) {
        return fail(std::string(error.what()) +
                    "\n(start with --reset to replace the file with a fresh world)");
    }

    // Signals are taken by one thread that stops the server; every other thread blocks them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGUSR1}) {
        sigaddset(&stopSignals, signal);
    }
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    SandboxClock clock(clockOffset);
    SmsTraffic sms(clock, settings.smsDelaySeconds);
    Sandbox sandbox{*db, clock, sms, settings};
    Routes routes;
    registerAreas(routes);
    SandboxServer server(sandbox, std::move(routes));

    const int port = server.bind(options.bind, wantedPort);
    if (port < 0) {
        return fail("cannot listen on " + originText(options.bind, wantedPort) +
                    " (address in use or not local?)");
    }
    settings.listenOrigin = originText(options.bind, port);

    std::atomic<bool> stopRequested = false;
    std::atomic<bool> finished = false;
    std::thread signalWatcher([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        if (signal == SIGUSR1 && finished) {
            return;
        }
        stopRequested = true;
        // A signal can come before the server has entered its loop; stop() is then repeated.
        while (!finished) {
            server.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    if (settings.update) {
        std::cout << "offering " << settings.update->version() << " at "
                  << settings.update->address(settings.listenOrigin) << ", signed with update public key "
                  << settings.update->publicKeyHex()
                  << (options.updateKey.empty() ? " (the public demo key: for a local sandbox only)" : "")
                  << std::endl;
    }
    std::cout << "listening on " << settings.listenOrigin << std::endl;
    const bool served = server.run();
    finished = true;
    if (!stopRequested) {
        pthread_kill(signalWatcher.native_handle(), SIGUSR1);
    }
    signalWatcher.join();
    return served || stopRequested ? 0 : fail("the server stopped unexpectedly");
}
