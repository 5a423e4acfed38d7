#pragma once
// The client's settings, one object for every page: the preferences row of the settings file
// Ke.data as read at start-up (never read again while the client runs), the options as the
// settings page shows them (the other pages follow a changed box at once, saved or not), the
// extraction mode and rules the polling reads, and our own options from the own preferences file
// beside Ke.data (OwnPreferences.h). GUI thread only, like the files; a worker gets a copy of what
// it needs when it starts.
#include "store/LocalStore.h"
#include "store/OwnPreferences.h"

#include <optional>
#include <string>
#include <vector>

namespace orvane {

class ClientSettings {
public:
    // file: the settings file; the own preferences file lies in the same folder.
    explicit ClientSettings(LocalStore& file);

    // At start-up: reads the preferences row and, when it could be read, the stored options and
    // rules; reads the own options (without the own file, 智能提取 is on unless code_setup holds
    // the manual mode). False when the row could not be read.
    bool load();

    // The preferences row as load read it; nullopt when it could not be read.
    const std::optional<Settings>& stored() const { return stored_; }
    // The remembered password leaves the row once the login form holds it.
    void wipeRememberedPassword();
    // The settings file's path, for the messages that say it cannot be written.
    std::string filePath() const { return file_.path(); }

    // The eight boxes of the group "软件设置", numbers as typed (an empty box is nullopt).
    const SettingsUpdate& options() const { return options_; }
    void setOptions(SettingsUpdate options) { options_ = std::move(options); }
    // The mode the radio buttons show.
    ExtractionMode extractionMode() const { return mode_; }
    void setExtractionMode(ExtractionMode mode) { mode_ = mode; }
    // The rules the list shows and the polling uses.
    const std::vector<CodeRule>& rules() const { return rules_; }
    void reloadRules();
    // The rules as the settings file holds them now.
    std::vector<CodeRule> storedRules() { return file_.listRules(); }
    bool hasStoredRule(const std::string& projectId);
    // Writes to the rules of the settings file; rules() then shows the file's rules. False when
    // the file could not be written.
    bool addRule(const std::string& projectId, const std::string& before, const std::string& after);
    bool deleteRule(const std::string& ruleId);
    // Deletes the project's rules and adds one with these markers.
    bool replaceProjectRule(const std::string& projectId, const std::string& before,
                            const std::string& after);

    // Our own options; the pages follow a changed one at once, saveOptions stores them.
    const OwnOptions& ownOptions() const { return own_; }
    void setNotifyCodes(bool on) { own_.notifyCodes = on; }
    void setScriptControl(bool on) { own_.scriptControl = on; }
    void setClearCopiedCode(bool on) { own_.clearCopiedCode = on; }

    // Writes the boxes of the settings page to the row and the own options to their file. False
    // when the row could not be written: nothing was changed then. The own file is written only
    // after the row, and its failure is not told (it keeps its old options).
    bool saveOptions(const SettingsUpdate& boxes);
    // A clicked extraction mode: 智能提取 goes to the own file only (code_setup stays as it was),
    // the other modes to code_setup, turning 智能提取 off in the own file. False when a file
    // could not be written.
    bool chooseExtractionMode(ExtractionMode mode);
    // The columns each write changes; false when the settings file could not be written.
    bool saveTakeCard(bool take);
    bool saveAutoLogin(bool automatic);
    bool saveRememberedLogin(const RememberedLogin& login);
    // After saveRememberedLogin: why the password could not be protected, when it was not kept.
    std::optional<std::string> passwordNotKept() const { return file_.passwordNotKept(); }
    // When the settings file remembers this account's password (as it holds it now), replaces it.
    // False when the file could not be written.
    bool replaceRememberedPassword(const std::string& account, const std::string& newPassword);

    // The own preferences file, for tests that look at it.
    const OwnPreferences& ownFile() const { return ownFile_; }

private:
    bool saveOwnOptions() const { return ownFile_.save(own_); }

    LocalStore& file_;
    OwnPreferences ownFile_;
    std::optional<Settings> stored_;
    SettingsUpdate options_;
    ExtractionMode mode_ = ExtractionMode::None;
    std::vector<CodeRule> rules_;
    OwnOptions own_;
};

} // namespace orvane
