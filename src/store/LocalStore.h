#pragma once
// The settings file "Ke.data": remembered login, preferences row and code-extraction rules.
// Texts in and out are GBK; the file holds UTF-8. Only the GUI thread touches it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

class SecretProtector;

// The extraction mode code_setup holds: "1" automatic, "2" manual rules; any other value is None.
// Smart ("智能提取") is never stored there: our own preferences file keeps it (OwnPreferences.h),
// and writing it leaves code_setup as it is.
enum class ExtractionMode { None, Automatic, Manual, Smart };

// The preferences row, read by position (SettingsColumns.h maps the columns). A flag is true when
// its column reads exactly "1"; a number reads like a typed number (readInteger), so a column that
// holds "abc" reads 0.
struct Settings {
    int id = 0;
    std::string account;           // zh
    std::string password;          // mm, already unprotected
    bool rememberPassword = false; // Preservation: written at each login, never read back
    bool autoLogin = false;        // automatic
    bool takeCard = false;         // takeCard: take platform numbers when the dockings are empty
    bool copyNumber = false;       // copy_mobile
    bool clickCopy = false;        // clickcopylist
    bool copyCode = false;         // copy_code
    bool playSound = false;        // playsound
    bool alwaysOnTop = false;      // Highest
    int pollIntervalSeconds = 0;   // interval
    int timeoutMinutes = 0;        // overtime
    int refreshSeconds = 0;        // Refresh
    ExtractionMode extractionMode = ExtractionMode::None; // code_setup
    int codeMin = 0;                                      // code_min: shortest automatic code
    int codeMax = 0;                                      // code_max: longest automatic code
};

// One extraction rule: id, project id, text before the code, text after it.
struct CodeRule {
    std::string id, sid, front, after;

    bool operator==(const CodeRule&) const = default;
};

// The remembered login as a login stores it: zh, mm and Preservation are always written together.
struct RememberedLogin {
    std::string account;  // empty when the password is not remembered
    std::string password; // plain; the file keeps it protected
    bool remember = false;
};

// A write to the preferences row: a field left empty (nullopt) leaves its column unchanged.
struct SettingsUpdate {
    std::optional<RememberedLogin> login;
    std::optional<bool> autoLogin;
    std::optional<bool> takeCard;
    std::optional<bool> copyNumber;
    std::optional<bool> clickCopy;
    std::optional<bool> copyCode;
    std::optional<bool> playSound;
    std::optional<bool> alwaysOnTop;
    // The number boxes store their text as typed, a number or not.
    std::optional<std::string> pollIntervalSeconds;
    std::optional<std::string> timeoutMinutes;
    std::optional<std::string> refreshSeconds;
    std::optional<ExtractionMode> extractionMode; // None leaves the column unchanged too
    std::optional<int> codeMin;
    std::optional<int> codeMax;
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
    // After a save whose remembered password could not be protected (the per-user key file could
    // not be made): why, as the protector says (file-system text). The password is then not kept
    // and Preservation is 0. nullopt when the last save kept it or had none to keep.
    std::optional<std::string> passwordNotKept() const;

    std::vector<CodeRule> listRules();
    bool ruleExists(const std::string& projectId);
    bool addRule(const std::string& projectId, const std::string& front, const std::string& after);
    bool deleteRule(const std::string& id);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace orvane
