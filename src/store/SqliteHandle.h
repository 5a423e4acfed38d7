#pragma once
// Owning wrappers of a SQLite connection and a prepared statement. They speak the file's own
// UTF-8; conversion to the client's GBK happens in LocalStore.
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

struct SqliteCloser {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
struct SqliteFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};

class SqliteStatement {
public:
    // Prepares the first statement of sql; valid() tells whether that worked.
    SqliteStatement(sqlite3* db, std::string_view sql);

    bool valid() const { return statement_ != nullptr; }
    int resultCode() const { return code_; }
    // Binds the values, in order, to the statement's parameters; the counts must match.
    bool bindTexts(const std::vector<std::string>& values);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    int columnCount() const;
    // The column of the current row as text; NULL reads as "", numbers as decimal text.
    std::string columnText(int column) const;

private:
    std::unique_ptr<sqlite3_stmt, SqliteFinalizer> statement_;
    int code_ = SQLITE_OK;
};

using SqliteRow = std::vector<std::string>;

// Bounds on what a file that is not what it claims to be can make a statement do.
struct SqliteLimits {
    std::chrono::milliseconds maxTime{0}; // a statement running longer is interrupted; 0: no bound
    std::size_t maxRows = 0;              // query() fails past this many rows; 0: no bound
    std::size_t maxBytes = 0;             // query() fails past this many text bytes; 0: no bound
    int maxValueBytes = 0;                // a longer text or blob is refused; 0: SQLite's own
    std::int64_t maxFileBytes = 0;        // the file grows no further (a write fails "full"); 0: no bound
};

class SqliteDatabase {
public:
    SqliteDatabase();
    // flags as for sqlite3_open_v2; check isOpen() and resultCode().
    SqliteDatabase(const std::string& path, int flags);
    ~SqliteDatabase();
    SqliteDatabase(SqliteDatabase&&) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&&) noexcept;

    bool isOpen() const { return db_ != nullptr; }
    sqlite3* get() const { return db_.get(); }
    void close() { db_.reset(); }
    // Applies the limits to every later statement, and keeps the file's schema (views, triggers)
    // from running functions with side effects or changing the schema itself. Reads the file's
    // page size when maxFileBytes is set: open only regular files.
    void setLimits(const SqliteLimits& limits);
    // Code of the last open, prepare or step that went through this object.
    int resultCode() const { return code_; }

    // One statement with bound values, stepped once: true when it yields a row or completes.
    bool execute(std::string_view sql, const std::vector<std::string>& values = {});
    // Every row of one statement; nullopt when it fails to prepare, bind or step.
    std::optional<std::vector<SqliteRow>> query(std::string_view sql,
                                                const std::vector<std::string>& values = {});
    // A statement prepared on this connection (its failure code is kept as resultCode()).
    SqliteStatement statement(std::string_view sql);

private:
    struct Watch;

    std::unique_ptr<sqlite3, SqliteCloser> db_;
    std::unique_ptr<Watch> watch_; // where the progress handler looks; stays put when moved
    int code_ = SQLITE_OK;
};

} // namespace orvane
