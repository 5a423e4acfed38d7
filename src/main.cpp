#include <QApplication>
#include <QIcon>

#include "app/Application.h"
#include "app/LoginWindow.h"
#include "gui/AppContext.h"
#include "gui/FirstFrame.h"
#include "gui/MessageService.h"
#include "gui/SystemClock.h"
#include "net/Transport.h"
#include "platform/ClientLog.h"
#include "platform/CommandLine.h"
#include "platform/ProcessHardening.h"
#include "platform/RunDirectory.h"
#include "platform/SecretProtector.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Notifier.h"
#include "platform/gui/SingleClient.h"
#include "platform/gui/Sound.h"
#include "protocol/PlatformConfig.h"
#include "store/LocalStore.h"

#ifdef ORVANE_STARTUP_PROBE
#include "StartupProbe.h" // orvane-probed, the start-up benchmark's client
#endif

#include <iostream>
#include <optional>

namespace {

// The answer to a command line that asks for something besides the login window; none when the
// client is to start.
std::optional<int> answerCommandLine(int argc, char* argv[])
{
    const orvane::CommandLineChoice choice = orvane::readClientCommandLine({argv + 1, argv + argc});
    switch (choice.action) {
    case orvane::CommandLineAction::Run:
        return std::nullopt;
    case orvane::CommandLineAction::ShowUsage:
        std::cout << orvane::clientUsageText();
        return 0;
    case orvane::CommandLineAction::ShowVersion:
        std::cout << orvane::clientVersionText();
        return 0;
    case orvane::CommandLineAction::Refuse:
        break;
    }
    std::cerr << "orvane: unknown argument '" << choice.refused << "'\n" << orvane::clientUsageText();
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    // Before Qt starts its threads or any secret is typed.
    orvane::hardenProcess();
    // Read before Qt sees the arguments: the client takes none of Qt's options either.
    if (const std::optional<int> exitCode = answerCommandLine(argc, argv)) {
        return *exitCode;
    }
    QApplication app(argc, argv);
    orvane::setUpApplication(app);
#ifdef ORVANE_STARTUP_PROBE
    orvane::installStartupProbe(app);
#endif
    // Lets the desktop match the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVANE_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(ORVANE_APP_ID)));

    const std::string executableDir = QCoreApplication::applicationDirPath().toStdString();
    orvane::startClientLog(orvane::logFolder());
    orvane::logEvent(orvane::clientVersionText().substr(0, orvane::clientVersionText().size() - 1) +
                     " started, process " + std::to_string(QCoreApplication::applicationPid()));
    const orvane::PlatformConfig config =
        orvane::loadPlatformConfig(orvane::platformIniFolders(executableDir), std::cerr);
    orvane::logPlatformAddresses(config);
    orvane::setTransportSettings({config.caFile});

    const std::string runDirectory = orvane::runDirectory(executableDir);
    orvane::logEvent("run directory " + runDirectory);
    orvane::SingleClient single(runDirectory);
    if (!single.mayRun()) {
        const bool raised = single.raiseFirst();
        orvane::logEvent(raised ? "another client runs in this folder: raised it"
                                : "another client runs in this folder");
        if (raised) {
            return 0;
        }
        std::cerr << "orvane: " << orvane::alreadyRunningText().toStdString() << "\n";
        orvane::MessageService alone;
        alone.say(nullptr, orvane::alreadyRunningText(),
                  [](orvane::MessageAnswer) { QCoreApplication::quit(); });
        return QApplication::exec();
    }

    orvane::LocalStore store(runDirectory, orvane::makeUserSecretProtector());
    orvane::MessageService messages;
    orvane::Clipboard clipboard;
    orvane::Sound sound;
    orvane::SystemClock clock;
    orvane::AppContext context(store, messages, clipboard, sound, clock, config);
    orvane::DesktopNotifier notifier;
    context.setNotifier(&notifier);

    auto* login = new orvane::LoginWindow(context);
    login->setAttribute(Qt::WA_DeleteOnClose);
    login->show();
    // A second client on this folder finds this one on the session bus: joined once the login
    // window is on the screen, not before.
    orvane::afterFirstFrame(login, [&single] { single.answerOthers(); });
    // Workers still waiting for a server when the client ends give up at once, already when the
    // last window closes: nobody waits for them, and lasting ones would otherwise keep the process.
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, [] { orvane::cancelAllTransfers(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [] { orvane::cancelAllTransfers(); });
    const int exitCode = QApplication::exec();
    orvane::logEvent("ended with " + std::to_string(exitCode));
    return exitCode;
}
