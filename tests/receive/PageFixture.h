#pragma once
// What the window tests of the receive and project tabs share: a client context on a temporary run
// directory with a fresh settings file, recorded message boxes, a manual clock, a sound that only
// counts, and a page host that records the status bar and the LoadingWindow.
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <map>
#include <string>

#include "api/PlatformConfig.h"
#include "api/Text.h"
#include "gui/AppContext.h"
#include "gui/MessageService.h"
#include "gui/PageHost.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Sound.h"
#include "store/LocalStore.h"
#include "support/gui/ManualClock.h"
#include "support/gui/SessionLogin.h"

namespace orvane::test {

// Bound of every wait for a worker or a server.
inline constexpr int kWaitMs = 15000;

class CountingSound final : public Sound {
public:
    void playNotification() override { ++played; }
    int played = 0;
};

class RecordingHost final : public PageHost {
public:
    void setLoading(bool on) override
    {
        loading = on;
        loadingShown += on ? 1 : 0;
    }
    void showPage(int) override {}
    void setStatusText(int part, const QString& text) override { status[part] = text; }
    void startSummaryRefresher() override {}
    void credentialsChanged() override {}

    bool loading = false;
    int loadingShown = 0;
    std::map<int, QString> status;
};

class PageFixture {
public:
    explicit PageFixture(const ApiEndpoints& endpoints,
                         const PlatformConfig& platform = builtInPlatformConfig())
        : store(dir.path().toStdString()), messages(MessageService::Mode::Recorded),
          context(store, messages, clipboard, sound, clock, configOf(endpoints, platform))
    {
        store.prepare();
        context.loadSettings();
        context.endpoints = endpoints;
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
    LocalStore store;
    MessageService messages;
    Clipboard clipboard;
    CountingSound sound;
    ManualClock clock;
    AppContext context;
    RecordingHost host;

private:
    static PlatformConfig configOf(const ApiEndpoints& endpoints, PlatformConfig platform)
    {
        platform.accountApiBase = endpoints.accountBase;
        platform.codeApiBase = endpoints.codeBase;
        return platform;
    }
};

// A child of the window by its object name.
template <typename T> T* child(const QObject* window, const char* name)
{
    return window->findChild<T*>(QString::fromUtf8(name));
}

} // namespace orvane::test
