#include "store/SettingsTemplate.h"

#include "store/SqliteHandle.h"

#include <unistd.h>

#include <string>
#include <system_error>

namespace orvane {

const char* const kDefaultSettingsRow = "1, '', '', 0, 0, 1, 1, 1, 1, 0, 0, 8, 10, 15, 1, 4, 9";

namespace {

// Applied in this order; the layout pragmas only take effect before the first table exists.
constexpr const char* kTemplateStatements[] = {
    "PRAGMA page_size = 4096",
    "PRAGMA auto_vacuum = NONE",
    "PRAGMA encoding = 'UTF-8'",
    "PRAGMA journal_mode = DELETE",
    "BEGIN",
    "CREATE TABLE user_info (id INTEGER PRIMARY KEY AUTOINCREMENT DEFAULT (0), zh VARCHAR (64), "
    "mm VARCHAR (64), Preservation INTEGER (11) DEFAULT (0), automatic INTEGER (11) DEFAULT (0), "
    "takeCard INTEGER (11) DEFAULT (0), copy_mobile INTEGER (11) DEFAULT (1), "
    "clickcopylist INTEGER (11) DEFAULT (0), copy_code INTEGER (11) DEFAULT (1), "
    "playsound INTEGER (11) DEFAULT (0), Highest INTEGER (11) DEFAULT (0), "
    "interval INTEGER (11) DEFAULT (8), overtime INTEGER (11) DEFAULT (10), "
    "Refresh INTEGER (11) DEFAULT (15), code_setup INTEGER (11) DEFAULT (1), "
    "code_min INTEGER (11) DEFAULT (4), code_max INTEGER (11) DEFAULT (9))",
    ("CREATE TABLE user_code (id INTEGER PRIMARY KEY AUTOINCREMENT, sid INTEGER (11), front VARCHAR (64), "
     "\"after\" VARCHAR (64))"),
};

bool buildTemplate(const std::string& path)
{
    SqliteDatabase db(path, SQLITE_OPEN_READWRITE);
    if (!db.isOpen()) {
        return false;
    }
    for (const char* statement : kTemplateStatements) {
        if (!db.execute(statement)) {
            return false;
        }
    }
    // Built in place: GCC 12 misreads the bounds of a chain of temporaries here (-Warray-bounds).
    std::string defaults = "INSERT INTO user_info VALUES (";
    defaults.append(kDefaultSettingsRow).append(")");
    return db.execute(defaults) &&
           db.execute("INSERT INTO sqlite_sequence (name, seq) VALUES ('user_code', 3)") &&
           db.execute("COMMIT");
}

void removeQuietly(const std::filesystem::path& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace

bool writeSettingsTemplate(const std::filesystem::path& target)
{
    std::string temporary = target.string() + ".new-XXXXXX";
    // mkstemp gives an empty file of our own (mode 0600), which SQLite takes as an empty database.
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    close(fd);

    const bool built = buildTemplate(temporary);
    std::error_code error;
    if (built) {
        std::filesystem::rename(temporary, target, error);
    }
    if (!built || error) {
        removeQuietly(temporary);
        removeQuietly(temporary + "-journal");
        return false;
    }
    return true;
}

} // namespace orvane
