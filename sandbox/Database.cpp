#include "Database.h"

#include <charconv>

namespace orvane::sandbox {

std::int64_t Row::integer(std::size_t column) const
{
    const std::string& value = text(column);
    std::int64_t number = 0;
    std::from_chars(value.data(), value.data() + value.size(), number);
    return number;
}

std::int64_t Connection::execute(std::string_view sql, const Values& values)
{
    if (!db_.execute(sql, values)) {
        fail(sql);
    }
    return sqlite3_changes64(db_.get());
}

std::vector<Row> Connection::query(std::string_view sql, const Values& values)
{
    std::optional<std::vector<SqliteRow>> rows = db_.query(sql, values);
    if (!rows) {
        fail(sql);
    }
    std::vector<Row> result;
    result.reserve(rows->size());
    for (SqliteRow& row : *rows) {
        result.push_back(Row{std::move(row)});
    }
    return result;
}

std::optional<Row> Connection::queryOne(std::string_view sql, const Values& values)
{
    std::vector<Row> rows = query(sql, values);
    if (rows.empty()) {
        return std::nullopt;
    }
    return std::move(rows.front());
}

std::int64_t Connection::lastInsertId() const
{
    return sqlite3_last_insert_rowid(db_.get());
}

void Connection::fail(std::string_view sql) const
{
    throw DatabaseError(std::string(sqlite3_errmsg(db_.get())) + " (in: " + std::string(sql) + ")");
}

Database::Database(const std::string& path)
    : db_(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX)
{
    if (!db_.isOpen()) {
        throw DatabaseError(path + ": cannot open: " + sqlite3_errstr(db_.resultCode()));
    }
    Connection connection(db_);
    try {
        // Reading the schema is the first thing that fails on a file that is no database.
        connection.query("SELECT count(*) FROM sqlite_master");
        connection.execute("PRAGMA foreign_keys = ON");
        connection.execute("PRAGMA synchronous = NORMAL");
    } catch (const DatabaseError& error) {
        throw DatabaseError(path + ": " + error.what());
    }
}

void Database::rollback() noexcept
{
    if (!sqlite3_get_autocommit(db_.get())) {
        db_.execute("ROLLBACK");
    }
}

} // namespace orvane::sandbox
