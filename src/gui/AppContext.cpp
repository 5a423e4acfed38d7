#include "gui/AppContext.h"

#include <filesystem>

namespace orvane {

AppContext::AppContext(LocalStore& store_, MessageService& messages_, Clipboard& clipboard_, Sound& sound_,
                       Clock& clock_, PlatformConfig config_)
    : store(store_), messages(messages_), clipboard(clipboard_), sound(sound_), clock(clock_),
      config(std::move(config_)), ownPreferences(std::filesystem::path(store_.path()).parent_path().string()),
      process(currentProcess())
{
}

bool AppContext::loadSettings()
{
    ownOptions = ownPreferences.load();
    settings = store.loadSettings();
    if (!ownPreferences.exists()) {
        // A new user starts in 智能提取; a manual mode chosen before the file existed stays.
        ownOptions.smartExtraction = !(settings && settings->extractionMode == ExtractionMode::Manual);
    }
    if (settings) {
        preferences.load(*settings, store.listRules());
    }
    // The polling reads the mode from here, also before the settings page is first shown.
    if (ownOptions.smartExtraction) {
        preferences.setExtractionMode(ExtractionMode::Smart);
    }
    return settings.has_value();
}

bool AppContext::saveOwnOptions() const
{
    return ownPreferences.save(ownOptions);
}

void AppContext::startSession(const Session& session)
{
    login = session.login;
    endpoints = session.endpoints;
}

PlatformClient AppContext::client() const
{
    return PlatformClient(endpoints, config.requestSalt,
                          Credentials{login.account, login.password, login.token});
}

} // namespace orvane
