// orvane-cli: drives the running Orvane client from a shell over the user's session bus.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QSocketNotifier>
#include <QTimer>

#include "cli/CliCommand.h"
#include "cli/ScriptClient.h"

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace {

int interruptPipe[2] = {-1, -1};

void interrupted(int)
{
    const char byte = 1;
    // Nothing more is safe in a signal handler; the event loop reads the byte.
    [[maybe_unused]] const ssize_t written = ::write(interruptPipe[0], &byte, 1);
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace orvane::cli;
    const auto parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "orvane-cli: %s\n%s", error->c_str(), usageText().c_str());
        return static_cast<int>(ExitCode::Usage);
    }
    const CliCommand& command = std::get<CliCommand>(parsed);
    if (command.kind == CliCommand::Kind::Help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (command.kind == CliCommand::Kind::Version) {
        std::fputs(versionText().c_str(), stdout);
        return 0;
    }

    QCoreApplication app(argc, argv);
    ScriptClient client(command, QDBusConnection::sessionBus());
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, interruptPipe) == 0) {
        auto* notifier = new QSocketNotifier(interruptPipe[1], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &client, [&client] { client.interrupt(); });
        std::signal(SIGINT, interrupted);
    }
    QTimer::singleShot(0, &client, &ScriptClient::run);
    return QCoreApplication::exec();
}
