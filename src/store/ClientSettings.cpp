#include "store/ClientSettings.h"

#include "platform/ProcessHardening.h"
#include "store/SettingNumbers.h"

#include <filesystem>
#include <tuple>

namespace orvane {

namespace {

// The boxes of the settings page as a stored row fills them: a number outside its range shows
// (and is used as) a new file's value.
SettingsUpdate shownOptions(const Settings& settings)
{
    SettingsUpdate options;
    options.alwaysOnTop = settings.alwaysOnTop;
    options.playSound = settings.playSound;
    options.clickCopy = settings.clickCopy;
    options.copyCode = settings.copyCode;
    options.copyNumber = settings.copyNumber;
    options.pollIntervalSeconds =
        std::to_string(usableSettingNumber(SettingNumber::PollInterval, settings.pollIntervalSeconds));
    options.timeoutMinutes =
        std::to_string(usableSettingNumber(SettingNumber::Timeout, settings.timeoutMinutes));
    options.refreshSeconds =
        std::to_string(usableSettingNumber(SettingNumber::Refresh, settings.refreshSeconds));
    std::tie(options.codeMin, options.codeMax) = usableCodeLengths(settings.codeMin, settings.codeMax);
    return options;
}

} // namespace

ClientSettings::ClientSettings(LocalStore& file)
    : file_(file), ownFile_(std::filesystem::path(file.path()).parent_path().string())
{
}

bool ClientSettings::load()
{
    own_ = ownFile_.load();
    stored_ = file_.loadSettings();
    if (!ownFile_.exists()) {
        // A new user starts in 智能提取; a manual mode chosen before the file existed stays.
        own_.smartExtraction = !(stored_ && stored_->extractionMode == ExtractionMode::Manual);
    }
    if (stored_) {
        options_ = shownOptions(*stored_);
        mode_ = stored_->extractionMode;
        rules_ = file_.listRules();
    }
    // The polling reads the mode from here, also before the settings page is first shown.
    if (own_.smartExtraction) {
        mode_ = ExtractionMode::Smart;
    }
    return stored_.has_value();
}

void ClientSettings::wipeRememberedPassword()
{
    if (stored_) {
        wipeSecret(stored_->password);
    }
}

void ClientSettings::reloadRules()
{
    rules_ = file_.listRules();
}

bool ClientSettings::hasStoredRule(const std::string& projectId)
{
    file_.ensureOpen();
    return file_.ruleExists(projectId);
}

bool ClientSettings::addRule(const std::string& projectId, const std::string& before,
                             const std::string& after)
{
    file_.ensureOpen();
    const bool added = file_.addRule(projectId, before, after);
    reloadRules();
    return added;
}

bool ClientSettings::deleteRule(const std::string& ruleId)
{
    file_.ensureOpen();
    const bool deleted = file_.deleteRule(ruleId);
    reloadRules();
    return deleted;
}

bool ClientSettings::replaceProjectRule(const std::string& projectId, const std::string& before,
                                        const std::string& after)
{
    file_.ensureOpen();
    bool written = true;
    for (const CodeRule& rule : file_.listRules()) {
        if (rule.sid == projectId) {
            written = file_.deleteRule(rule.id) && written;
        }
    }
    written = file_.addRule(projectId, before, after) && written;
    reloadRules();
    return written;
}

bool ClientSettings::saveOptions(const SettingsUpdate& boxes)
{
    if (!file_.saveSettings(boxes)) {
        return false;
    }
    saveOwnOptions();
    return true;
}

bool ClientSettings::chooseExtractionMode(ExtractionMode mode)
{
    bool saved = true;
    if (own_.smartExtraction != (mode == ExtractionMode::Smart)) {
        own_.smartExtraction = mode == ExtractionMode::Smart;
        saved = saveOwnOptions();
    }
    if (mode != ExtractionMode::Smart) {
        SettingsUpdate update;
        update.extractionMode = mode;
        saved = file_.saveSettings(update) && saved;
    }
    mode_ = mode;
    return saved;
}

bool ClientSettings::saveTakeCard(bool take)
{
    SettingsUpdate update;
    update.takeCard = take;
    return file_.saveSettings(update);
}

bool ClientSettings::saveAutoLogin(bool automatic)
{
    SettingsUpdate update;
    update.autoLogin = automatic;
    return file_.saveSettings(update);
}

bool ClientSettings::saveRememberedLogin(const RememberedLogin& login)
{
    SettingsUpdate update;
    update.login = login;
    const bool saved = file_.saveSettings(update);
    wipeSecret(update.login->password);
    return saved;
}

bool ClientSettings::replaceRememberedPassword(const std::string& account, const std::string& newPassword)
{
    // A remembered login keeps its account; a forgotten one is stored with an empty account.
    std::optional<Settings> now = file_.loadSettings();
    const bool remembered = now && !now->account.empty() && now->account == account;
    if (now) {
        wipeSecret(now->password);
    }
    return !remembered || saveRememberedLogin(RememberedLogin{account, newPassword, true});
}

} // namespace orvane
