#include "store/SettingsTemplate.h"

#include "files/OwnFiles.h"
#include "store/SqliteHandle.h"

#include <optional>
#include <string>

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

// The template built in memory, as the bytes of its file.
std::optional<std::string> templateBytes()
{
    SqliteDatabase db(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY);
    if (!db.isOpen()) {
        return std::nullopt;
    }
    for (const char* statement : kTemplateStatements) {
        if (!db.execute(statement)) {
            return std::nullopt;
        }
    }
    // Built in place: GCC 12 misreads the bounds of a chain of temporaries here (-Warray-bounds).
    std::string defaults = "INSERT INTO user_info VALUES (";
    defaults.append(kDefaultSettingsRow).append(")");
    if (!db.execute(defaults) ||
        !db.execute("INSERT INTO sqlite_sequence (name, seq) VALUES ('user_code', 3)") ||
        !db.execute("COMMIT")) {
        return std::nullopt;
    }
    sqlite3_int64 size = 0;
    unsigned char* image = sqlite3_serialize(db.get(), "main", &size, 0);
    if (image == nullptr) {
        return std::nullopt;
    }
    std::string bytes(reinterpret_cast<const char*>(image), static_cast<std::size_t>(size));
    sqlite3_free(image);
    return bytes;
}

} // namespace

bool writeSettingsTemplate(const std::filesystem::path& target)
{
    const std::optional<std::string> bytes = templateBytes();
    return bytes && writeFileWhole(target, *bytes);
}

} // namespace orvane
