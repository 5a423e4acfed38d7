#pragma once
// The process-wide context every window and page receives: the settings file, the server's
// configuration, the logged-in account and the services of the GUI. Its members are read and
// written on the GUI thread only (the settings file and the message boxes included), with one
// exception: workers call clock.sleepFor, which is safe from any thread. A worker takes everything
// else it needs as a copy when its command starts (client() for the requests) and hands its
// results back through posted updates (BackgroundTask).
#include "gui/FileChooser.h"
#include "platform/Restart.h"
#include "platform/gui/DesktopOpener.h"
#include "protocol/LoginState.h"
#include "protocol/PlatformClient.h"
#include "protocol/PlatformConfig.h"
#include "protocol/Session.h"
#include "protocol/StartupRequests.h"
#include "store/ClientSettings.h"
#include "store/LocalStore.h"

#include <optional>

class QWidget;

namespace orvane {

class Clipboard;
class Clock;
class MessageService;
class Notifier;
class PageHost;
class Sound;

// The version this client is; the configuration names the current one.
inline constexpr std::string_view kClientVersion = "v1";

class AppContext {
public:
    AppContext(LocalStore& store, MessageService& messages, Clipboard& clipboard, Sound& sound, Clock& clock,
               PlatformConfig config);

    LocalStore& store;
    MessageService& messages;
    Clipboard& clipboard;
    Sound& sound;
    Clock& clock;

    PlatformConfig config;     // built-in values, platform.ini applied
    ApiEndpoints endpoints;    // empty until the start-up sets them; the login may move the account base
    ServerConfig serverConfig; // the configuration answer of the start-up
    LoginState login;          // filled by the successful login
    bool securityCheckPassed = false; // set once the security question was answered in this run
    ProcessControl process;           // how the client ends and restarts itself; tests replace it
    FileChooser files;                // the save-file dialog; tests answer it
    DesktopOpener desktop;            // opens written files and web addresses; tests record it
    Notifier* notifier = nullptr;     // desktop notifications; none when null (main sets one)
    // The main window while it exists: the outcome of a lasting command whose window has closed
    // is shown over it, and its frame hears of changed credentials.
    QWidget* mainWindow = nullptr;
    PageHost* mainHost = nullptr;

    // The settings file's row and our own options, read at start-up (ClientSettings::load).
    ClientSettings& settings() { return settings_; }
    const ClientSettings& settings() const { return settings_; }

    // Takes over the account and endpoints of an accepted login.
    void startSession(const Session& session);

    // A request client for the current endpoints and account, to copy into a worker.
    PlatformClient client() const;

private:
    ClientSettings settings_;
};

} // namespace orvane
