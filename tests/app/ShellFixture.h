#pragma once
// What the window tests of the shell share: a client context on a temporary run directory, with
// recorded message boxes, a manual clock and a process control that records instead of ending or
// restarting the test.
#include "api/PlatformConfig.h"
#include "gui/AppContext.h"
#include "gui/MessageService.h"
#include "platform/SecretProtector.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Sound.h"
#include "store/LocalStore.h"
#include "support/gui/ManualClock.h"
#include "support/gui/SessionLogin.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orvane::test {

struct StartedScript {
    std::filesystem::path script;
    std::filesystem::path directory;
};

// The platform settings that point the client at a server on this machine.
inline PlatformConfig configFor(const ApiEndpoints& endpoints,
                                const PlatformConfig& base = builtInPlatformConfig())
{
    PlatformConfig config = base;
    config.accountApiBase = endpoints.accountBase;
    config.codeApiBase = endpoints.codeBase;
    return config;
}

inline ApiEndpoints endpointsAt(const std::string& origin)
{
    return ApiEndpoints{origin + "/api/", origin + "/api/cv1/"};
}

class ShellFixture {
public:
    explicit ShellFixture(const PlatformConfig& config)
        : protector(makeUserSecretProtector(path("secret.key").string())), store(runDir(), protector),
          messages(MessageService::Mode::Recorded), context(store, messages, clipboard, sound, clock, config)
    {
        context.process.executable = path("orvane");
        context.process.workingDirectory = runDir();
        context.process.startDetached = [this](const std::filesystem::path& script,
                                               const std::filesystem::path& directory) {
            startedScripts.push_back({script, directory});
            return true;
        };
        context.process.endProcess = [this](int exitCode) {
            exitCodes.push_back(exitCode);
        };
    }

    // Windows the test opened (MainWindow, UpdateWindow...) go before the context they use.
    ~ShellFixture() { deleteWindows(); }

    static void deleteWindows()
    {
        // Windows with a parent go with it.
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->parentWidget() == nullptr) {
                windows.emplace_back(widget);
            }
        }
        for (const QPointer<QWidget>& window : windows) {
            delete window.data();
        }
    }

    std::string runDir() const { return dir.path().toStdString(); }
    std::filesystem::path path(const std::string& name) const
    {
        return std::filesystem::path(runDir()) / name;
    }

    // One column of the preferences row as the file holds it.
    std::string storedColumn(const std::string& column)
    {
        const std::vector<Row> rows = store.query("select \"" + column + "\" from user_info where id = 1");
        return rows.empty() ? "<unreadable>" : rows.front().front();
    }

    // A settings file as a previous run left it.
    void storeSettings(const SettingsUpdate& update)
    {
        store.prepare();
        store.saveSettings(update);
    }

    QTemporaryDir dir;
    std::shared_ptr<SecretProtector> protector;
    LocalStore store;
    MessageService messages;
    Clipboard clipboard;
    Sound sound;
    ManualClock clock;
    AppContext context;
    std::vector<int> exitCodes;
    std::vector<StartedScript> startedScripts;
};

template <typename T> T* topLevel()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(widget); found != nullptr && found->isVisible()) {
            return found;
        }
    }
    return nullptr;
}

} // namespace orvane::test
