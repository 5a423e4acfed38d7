#include "store/LocalStore.h"

#include "files/OwnFiles.h"
#include "platform/ProcessHardening.h"
#include "platform/SecretProtector.h"
#include "store/BrokenFile.h"
#include "store/SettingsColumns.h"
#include "store/SettingsTemplate.h"
#include "store/SqliteHandle.h"
#include "text/IntegerText.h"
#include "text/Text.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace orvane {

namespace {

constexpr const char* kFileName = "Ke.data";
constexpr const char* kRuleColumns[] = {"id", "sid", "front", "after"};
constexpr int kRuleColumnCount = static_cast<int>(std::size(kRuleColumns));

// The file holds one row of preferences and a few rules: no statement on it needs more. A file
// that is not what it claims to be cannot make a statement run, or an answer grow, past these.
constexpr SqliteLimits kStoreLimits{std::chrono::seconds(2), 100000, 16 << 20, 1 << 20,
                                    std::int64_t{64} << 20};

// Another program (or a second client before it gives way) may hold the file for a moment: a
// statement waits that long for it rather than failing at once.
constexpr int kStoreBusyMilliseconds = 2000;

std::vector<std::string> toUtf8(const std::vector<std::string>& texts)
{
    std::vector<std::string> converted;
    converted.reserve(texts.size());
    for (const std::string& text : texts) {
        converted.push_back(gbkToUtf8(text));
    }
    return converted;
}

// Whether a file that failed the check is broken: it is not an SQLite file of ours, or the check
// ran to its end and found other tables. A file that cannot be read just now (another program
// holds it locked; it, its folder or a journal to roll back may not be written; the disk fails)
// is left alone, so that its login and rules are there again once it can be read.
bool isBroken(int code)
{
    switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
    case SQLITE_ERROR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_INTERRUPT: // the check itself ran too long
    case SQLITE_TOOBIG:
        return true;
    default:
        return false;
    }
}

// Column names compare as SQLite compares them: ASCII letters in any case.
bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

struct LocalStore::Impl {
    std::filesystem::path runDirectory;
    std::shared_ptr<SecretProtector> protector;
    SqliteDatabase db;
    std::string passwordFailure; // why the last save could not keep the password

    // The file was opened as SQLite; it is ours when both tables are ordinary tables with exactly
    // the columns the client reads by position and no trigger runs on them. A view, a virtual
    // table, a generated column or a trigger could make the client's plain statements run
    // without end.
    bool hasOurTables()
    {
        std::vector<std::string> infoColumns{"id"};
        for (const SettingsColumn& column : kSettingsColumns) {
            infoColumns.emplace_back(column.name);
        }
        const std::vector<std::string> ruleColumns(std::begin(kRuleColumns), std::end(kRuleColumns));
        const std::optional<std::vector<SqliteRow>> triggers =
            db.query("select 1 from sqlite_master where type = 'trigger' and lower(tbl_name) in "
                     "('user_info', 'user_code')");
        return triggers && triggers->empty() && isPlainTable("user_info", infoColumns) &&
               isPlainTable("user_code", ruleColumns);
    }

    bool isPlainTable(const std::string& name, const std::vector<std::string>& columns)
    {
        const std::optional<std::vector<SqliteRow>> table =
            db.query("select 1 from sqlite_master where type = 'table' and name = ? collate nocase "
                     "and rootpage > 0 and sql not like 'create virtual%'",
                     {name});
        if (!table || table->size() != 1) {
            return false;
        }
        const std::optional<std::vector<SqliteRow>> found =
            db.query("select name, hidden from pragma_table_xinfo(?)", {name});
        if (!found || found->size() != columns.size()) {
            return false;
        }
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const SqliteRow& column = (*found)[i];
            if (column.size() != 2 || !sameName(column[0], columns[i]) || column[1] != "0") {
                return false;
            }
        }
        return true;
    }

    std::string protectPassword(const std::string& plain) const
    {
        // Without a protector the password is kept as typed; a failed protection stores nothing
        // rather than the password in the clear.
        return protector && !plain.empty() ? protector->protect(plain) : plain;
    }

    std::string readPassword(const std::string& stored) const
    {
        return protector ? protector->unprotect(stored).value_or(std::string()) : stored;
    }
};

LocalStore::LocalStore(std::string runDirectory, std::shared_ptr<SecretProtector> protector)
    : impl_(std::make_unique<Impl>())
{
    impl_->runDirectory = std::move(runDirectory);
    impl_->protector = std::move(protector);
}

LocalStore::~LocalStore() = default;

std::string LocalStore::path() const
{
    return (impl_->runDirectory / kFileName).string();
}

bool LocalStore::open(const std::string& path)
{
    // Only a regular file is handed to SQLite: a FIFO under the name would stop it at its first read.
    if (fileKind(path) != FileKind::Regular) {
        impl_->db.close();
        return false;
    }
    // A file an older client left readable by others holds the remembered login: narrowed first.
    restrictToOwner(path);
    restrictToOwner(path + "-journal");
    // Without SQLITE_OPEN_CREATE a missing file is a failure, never a new empty database.
    impl_->db = SqliteDatabase(path, SQLITE_OPEN_READWRITE);
    if (!impl_->db.isOpen()) {
        return false;
    }
    sqlite3_busy_timeout(impl_->db.get(), kStoreBusyMilliseconds);
    impl_->db.setLimits(kStoreLimits);
    if (!impl_->db.execute("PRAGMA synchronous = OFF")) {
        impl_->db.close();
        return false;
    }
    return true;
}

bool LocalStore::isOpen() const
{
    return impl_->db.isOpen();
}

bool LocalStore::prepare()
{
    impl_->db.close();
    const std::string file = path();
    const FileKind kind = fileKind(file);
    if (kind == FileKind::Regular) {
        if (open(file) && impl_->hasOurTables()) {
            return true;
        }
        const int code = impl_->db.resultCode();
        impl_->db.close();
        if (!isBroken(code)) {
            return false;
        }
    }
    // An unusable file is kept under another name so that its login and rules can be recovered.
    if (!setAsideBrokenFile(file, std::chrono::system_clock::now())) {
        return false;
    }
    return writeSettingsTemplate(file) && open(file);
}

void LocalStore::ensureOpen()
{
    if (!isOpen()) {
        prepare();
    }
}

bool LocalStore::execute(const std::string& statement, const std::vector<std::string>& values)
{
    return isOpen() && impl_->db.execute(gbkToUtf8(statement), toUtf8(values));
}

std::vector<Row> LocalStore::query(const std::string& statement, const std::vector<std::string>& values)
{
    if (!isOpen()) {
        return {};
    }
    std::optional<std::vector<SqliteRow>> rows = impl_->db.query(gbkToUtf8(statement), toUtf8(values));
    if (!rows) {
        return {};
    }
    for (SqliteRow& row : *rows) {
        for (std::string& cell : row) {
            cell = utf8ToGbk(cell);
        }
    }
    return std::move(*rows);
}

std::optional<Settings> LocalStore::loadSettings()
{
    if (!isOpen()) {
        return std::nullopt;
    }
    std::optional<std::vector<SqliteRow>> rows = impl_->db.query("select * from user_info where id = 1");
    if (rows && rows->empty()) {
        // A file without its preferences row gets the default row back; one that cannot be
        // written just now reads the defaults, so that the start-up goes on either way.
        const std::string defaults = kDefaultSettingsRow;
        rows = impl_->db.execute("insert into user_info values (" + defaults + ")")
                   ? impl_->db.query("select * from user_info where id = 1")
                   : impl_->db.query("select " + defaults);
    }
    if (!rows || rows->empty() || static_cast<int>(rows->front().size()) < kSettingsColumnCount) {
        return std::nullopt;
    }
    Row row = std::move(rows->front());
    for (std::string& cell : row) {
        cell = utf8ToGbk(cell);
    }
    Settings settings;
    settings.id = readInteger(row[0]);
    for (std::size_t i = 0; i < std::size(kSettingsColumns); ++i) {
        const SettingsColumn& column = kSettingsColumns[i];
        column.read(settings, column.secret ? impl_->readPassword(row[i + 1]) : row[i + 1]);
    }
    return settings;
}

bool LocalStore::saveSettings(const SettingsUpdate& update)
{
    ensureOpen();
    impl_->passwordFailure.clear();
    SettingsUpdate written = update;
    std::string protectedPassword;
    if (update.login) {
        protectedPassword = impl_->protectPassword(update.login->password);
        if (protectedPassword.empty() && !update.login->password.empty()) {
            // Not kept: the file says so instead of claiming a remembered empty password.
            const std::string why = impl_->protector->failure();
            impl_->passwordFailure = why.empty() ? std::string("?") : why;
            written.login->remember = false;
        }
    }
    std::string statement = "update user_info set id = 1";
    std::vector<std::string> values;
    for (const SettingsColumn& column : kSettingsColumns) {
        const std::optional<std::string> value = column.write(written);
        if (!value) {
            continue;
        }
        statement += std::string(", \"") + column.name + "\" = ?";
        values.push_back(column.secret ? protectedPassword : *value);
    }
    statement += " where id = 1";
    const bool saved = execute(statement, values);
    if (written.login) {
        wipeSecret(written.login->password);
    }
    return saved;
}

std::optional<std::string> LocalStore::passwordNotKept() const
{
    if (impl_->passwordFailure.empty()) {
        return std::nullopt;
    }
    return impl_->passwordFailure;
}

std::vector<CodeRule> LocalStore::listRules()
{
    ensureOpen();
    std::vector<CodeRule> rules;
    for (Row& row : query("select * from user_code")) {
        if (static_cast<int>(row.size()) >= kRuleColumnCount) {
            rules.push_back({std::move(row[0]), std::move(row[1]), std::move(row[2]), std::move(row[3])});
        }
    }
    return rules;
}

bool LocalStore::ruleExists(const std::string& projectId)
{
    ensureOpen();
    return !query("select 1 from user_code where sid = ? limit 1", {projectId}).empty();
}

bool LocalStore::addRule(const std::string& projectId, const std::string& front, const std::string& after)
{
    ensureOpen();
    return execute("insert into user_code (sid, front, \"after\") values (?, ?, ?)",
                   {projectId, front, after});
}

bool LocalStore::deleteRule(const std::string& id)
{
    ensureOpen();
    return execute("delete from user_code where id = ?", {id});
}

} // namespace orvane
