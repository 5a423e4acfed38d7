#pragma once
// The process-wide context every window and page receives: the settings, the server's
// configuration, the logged-in account and the services of the GUI. A page reads what it needs
// through the accessors and changes the shared state only through the named operations. All of
// it is read and written on the GUI thread only (the settings file and the message boxes
// included), with one exception: workers call clock().sleepFor, which is safe from any thread. A
// worker takes everything else it needs as a copy when its command starts (client() for the
// requests) and hands its results back through posted updates (BackgroundTask).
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

    // The services of the GUI. The message boxes: pages and windows show them through a
    // PageMessages of their own, made from this.
    MessageService& messages() const { return messages_; }
    LocalStore& store() const { return store_; }
    Clipboard& clipboard() const { return clipboard_; }
    Sound& sound() const { return sound_; }
    Clock& clock() const { return clock_; }
    FileChooser& files() { return files_; }                    // the save-file dialog
    DesktopOpener& desktop() { return desktop_; }              // opens written files and web addresses
    const ProcessControl& process() const { return process_; } // how the client ends and restarts itself
    // Desktop notifications; none when null (main sets one).
    Notifier* notifier() const { return notifier_; }
    void setNotifier(Notifier* notifier) { notifier_ = notifier; }

    // The settings file's row and our own options, read at start-up (ClientSettings::load).
    ClientSettings& settings() { return settings_; }
    const ClientSettings& settings() const { return settings_; }

    // Built-in values, platform.ini applied.
    const PlatformConfig& config() const { return config_; }
    // Empty until the start-up sets them; the login may move the account base.
    const ApiEndpoints& endpoints() const { return endpoints_; }
    void useEndpoints(const ApiEndpoints& endpoints) { endpoints_ = endpoints; }
    // The configuration answer of the start-up.
    const ServerConfig& serverConfig() const { return serverConfig_; }
    void takeServerConfig(const ServerConfig& config) { serverConfig_ = config; }

    // The account, filled by the successful login.
    const LoginState& login() const { return login_; }
    // Takes over the account and endpoints of an accepted login.
    void startSession(const Session& session);
    // The security question and answer the account holds now; asTyped when the user typed them
    // in this run rather than having them checked.
    void takeSecurityTexts(std::string question, std::string answer, bool asTyped);
    // Whether the security question was answered in this run; set once it was.
    bool securityCheckPassed() const { return securityCheckPassed_; }
    void markSecurityCheckPassed() { securityCheckPassed_ = true; }
    // The API account the platform saved, with the token it handed out for it.
    void takeApiAccount(std::string apiAccount, std::string token);
    // A password change the platform accepted: the password for every request that starts
    // afterwards and, when the settings file remembers this account's, the remembered one. False
    // when the settings file could not be written.
    bool takeNewPassword(const std::string& password);

    // The main window while it exists: the outcome of a lasting command whose window has closed
    // is shown over it, and its frame hears of changed credentials.
    QWidget* mainWindow() const { return mainWindow_; }
    PageHost* mainHost() const { return mainHost_; }
    void setMainWindow(QWidget* window, PageHost* host);

    // A request client for the current endpoints and account, to copy into a worker.
    PlatformClient client() const;

    // Test seams: dialogs and the desktop answer from their records instead of asking, and a
    // process control that records a restart or an end instead of doing it.
    void recordDialogsForTest();
    void replaceProcessForTest(ProcessControl process) { process_ = std::move(process); }

private:
    MessageService& messages_;
    LocalStore& store_;
    Clipboard& clipboard_;
    Sound& sound_;
    Clock& clock_;
    PlatformConfig config_;
    ApiEndpoints endpoints_;
    ServerConfig serverConfig_;
    LoginState login_;
    bool securityCheckPassed_ = false;
    ProcessControl process_;
    FileChooser files_;
    DesktopOpener desktop_;
    Notifier* notifier_ = nullptr;
    QWidget* mainWindow_ = nullptr;
    PageHost* mainHost_ = nullptr;
    ClientSettings settings_;
};

} // namespace orvane
