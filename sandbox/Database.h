#pragma once
// The sandbox's own SQLite file. One connection, reached by one thread at a time: every access
// goes through transaction(), which holds the lock and wraps the work in BEGIN ... COMMIT, so the
// server's worker threads never interleave their reads and writes.
#include "store/SqliteHandle.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace orvane::sandbox {

// A failed statement; the transaction it ran in is rolled back.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One result row; every value as text (NULL reads as "").
struct Row {
    std::vector<std::string> values;
    const std::string& text(std::size_t column) const { return values.at(column); }
    std::int64_t integer(std::size_t column) const;
};

// Values are bound as texts. Compared with an INTEGER column or used in arithmetic they act as
// numbers; compared with any other expression they stay texts, so such a comparison needs
// CAST(? AS INTEGER).
using Values = std::vector<std::string>;

class Connection {
public:
    explicit Connection(SqliteDatabase& db) : db_(db) {}

    // Runs one statement; returns the number of rows it changed.
    std::int64_t execute(std::string_view sql, const Values& values = {});
    std::vector<Row> query(std::string_view sql, const Values& values = {});
    std::optional<Row> queryOne(std::string_view sql, const Values& values = {});
    std::int64_t lastInsertId() const;

private:
    [[noreturn]] void fail(std::string_view sql) const;
    SqliteDatabase& db_;
};

class Database {
public:
    // Opens (creating when missing) the file; throws DatabaseError when it cannot.
    explicit Database(const std::string& path);

    template <typename Work> auto transaction(Work&& work)
    {
        std::lock_guard lock(mutex_);
        Connection connection(db_);
        connection.execute("BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<decltype(work(connection))>) {
                work(connection);
                connection.execute("COMMIT");
            } else {
                auto result = work(connection);
                connection.execute("COMMIT");
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }

private:
    void rollback() noexcept;

    std::mutex mutex_;
    SqliteDatabase db_;
};

} // namespace orvane::sandbox
