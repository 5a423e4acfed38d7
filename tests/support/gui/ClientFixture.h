#pragma once
// What the window tests share: a client context on a temporary run directory with a fresh settings
// file, recorded message boxes, a manual clock, a sound that only counts, a process control that
// records instead of ending or restarting the test, a desktop that records the addresses handed to
// the browser, and a page host that records the status bar and the LoadingWindow. PageFixture is
// the same context already prepared for a page, as the main window leaves it.
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "gui/AppContext.h"
#include "gui/MessageService.h"
#include "gui/PageHost.h"
#include "platform/SecretProtector.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Notifier.h"
#include "platform/gui/Sound.h"
#include "protocol/PlatformConfig.h"
#include "store/LocalStore.h"
#include "support/Waits.h"
#include "support/gui/ContextChanges.h"
#include "support/gui/ManualClock.h"
#include "support/gui/SessionLogin.h"
#include "text/Text.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvane::test {

struct StartedScript {
    std::filesystem::path script;
    std::filesystem::path directory;
};

class CountingSound final : public Sound {
public:
    void playNotification() override { ++played; }
    int played = 0;
};

// The real clipboard, remembering every text put on it, in order.
class RecordingClipboard final : public Clipboard {
public:
    void setText(const QString& text) override
    {
        copied << text;
        Clipboard::setText(text);
    }
    void setSecret(const QString& text) override
    {
        copied << text;
        Clipboard::setSecret(text);
    }
    QStringList copied;
};

// Records each notification; clickLast() clicks the latest as the user would.
class RecordingNotifier final : public Notifier {
public:
    struct Shown {
        QString title;
        QString body;
        std::function<void()> clicked;
    };
    void notify(const QString& title, const QString& body, std::function<void()> clicked) override
    {
        shown.push_back({title, body, std::move(clicked)});
    }
    void clickLast() const
    {
        if (!shown.empty() && shown.back().clicked) {
            shown.back().clicked();
        }
    }
    std::vector<Shown> shown;
};

class RecordingHost final : public PageHost {
public:
    void setLoading(bool on) override
    {
        loading = on;
        loadingShown += on ? 1 : 0;
    }
    void showPage(Page) override {}
    void setStatusText(StatusPart part, const QString& text) override { status[part] = text; }
    void startSummaryRefresher() override {}
    void credentialsChanged() override {}
    void refreshSummary() override { ++summaryRefreshes; }

    bool loading = false;
    int loadingShown = 0;
    int summaryRefreshes = 0;
    std::map<StatusPart, QString> status;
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

class ClientFixture {
public:
    explicit ClientFixture(const PlatformConfig& config)
        : protector(makeUserSecretProtector(path("secret.key").string())), store(runDir(), protector),
          messages(MessageService::Mode::Recorded), context(store, messages, clipboard, sound, clock, config)
    {
        context.setNotifier(&notifier);
        ProcessControl recorded;
        recorded.executable = path("orvane");
        recorded.workingDirectory = runDir();
        recorded.startDetached = [this](const std::filesystem::path& script,
                                        const std::filesystem::path& directory) {
            startedScripts.push_back({script, directory});
            return true;
        };
        recorded.endProcess = [this](int exitCode) {
            exitCodes.push_back(exitCode);
        };
        context.replaceProcessForTest(std::move(recorded));
        context.recordDialogsForTest();
    }

    // Windows the test opened (MainWindow, UpdateWindow...) go before the context they use.
    ~ClientFixture() { deleteWindows(); }

    ClientFixture(const ClientFixture&) = delete;
    ClientFixture& operator=(const ClientFixture&) = delete;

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

    // Logs in as the login window does and takes over its session; false (and nothing changed)
    // when refused.
    bool logIn(const std::string& account, const std::string& password)
    {
        return test::logIn(context, utf8ToGbk(account), utf8ToGbk(password), utf8ToGbk("默认线路"));
    }

    // Waits until the button's command has ended (the button is enabled again), moving the manual
    // clock over the pauses its worker sleeps.
    bool finish(const QPushButton* button)
    {
        return QTest::qWaitFor(
            [&] {
                if (clock.sleepers() > 0) {
                    clock.advance(std::chrono::milliseconds(200));
                }
                return button->isEnabled();
            },
            kWaitMs);
    }

    // The texts of every message box shown so far.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const ShownMessage& message : messages.shown()) {
            texts << message.text;
        }
        return texts;
    }

    QTemporaryDir dir;
    std::shared_ptr<SecretProtector> protector;
    LocalStore store;
    MessageService messages;
    RecordingClipboard clipboard;
    CountingSound sound;
    ManualClock clock;
    RecordingNotifier notifier;
    AppContext context;
    RecordingHost host;
    std::vector<int> exitCodes;
    std::vector<StartedScript> startedScripts;
};

// The context as the main window leaves it for its pages: settings file prepared and read, the
// session's addresses those of the server under test.
class PageFixture : public ClientFixture {
public:
    explicit PageFixture(const ApiEndpoints& endpoints,
                         const PlatformConfig& platform = builtInPlatformConfig())
        : ClientFixture(configFor(endpoints, platform))
    {
        store.prepare();
        context.settings().load();
        context.useEndpoints(endpoints);
    }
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

// A child of the window by its object name.
template <typename T> T* child(const QObject* window, const char* name)
{
    return window->findChild<T*>(QString::fromUtf8(name));
}

} // namespace orvane::test
