#pragma once
// The settings file "Ke.data": remembered login, preferences row and code-extraction rules.
// Texts in and out are GBK; the file holds UTF-8. Only the GUI thread touches it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

class SecretProtector;

// The preferences row read by position, as texts ("1"/"0" for flags).
struct Settings {
    std::string id, zh, mm, Preservation, automatic, takeCard, copy_mobile, clickcopylist, copy_code,
        playsound, Highest, interval, overtime, Refresh, code_setup, code_min, code_max;
};

// One extraction rule: id, project id, text before the code, text after it.
struct CodeRule {
    std::string id, sid, front, after;
};

// Every argument optional: an empty text leaves the column unchanged (see saveSettings).
struct SettingsUpdate {
    std::string zh, mm, Preservation, automatic, takeCard, copy_mobile, clickcopylist, copy_code, playsound,
        Highest, interval, overtime, Refresh, code_setup, code_min, code_max;
};

using Row = std::vector<std::string>;

class LocalStore {
public:
    // runDirectory: the folder that holds "Ke.data". protector: protects the remembered password
    // (may be null: the password is then stored as typed).
    explicit LocalStore(std::string runDirectory, std::shared_ptr<SecretProtector> protector = nullptr);
    ~LocalStore();
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    std::string path() const;

    bool open(const std::string& path);
    bool isOpen() const;
    bool prepare();
    void ensureOpen();
    bool execute(const std::string& statement, const std::vector<std::string>& values = {});
    std::vector<Row> query(const std::string& statement, const std::vector<std::string>& values = {});

    // The preferences row with mm already unprotected; nullopt when the row cannot be read.
    std::optional<Settings> loadSettings();
    // mm is given in plain text and stored protected. False when the file could not be written
    // (a read-only file or folder, a full disk): nothing was changed then.
    bool saveSettings(const SettingsUpdate& update);

    std::vector<CodeRule> listRules();
    bool ruleExists(const std::string& projectId);
    bool addRule(const std::string& projectId, const std::string& front, const std::string& after);
    bool deleteRule(const std::string& id);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace orvane
