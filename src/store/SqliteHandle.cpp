#include "store/SqliteHandle.h"

#include <cstdlib>

namespace orvane {
namespace {

// Once per process, before the first connection: page-cache memory as pages are read, instead of
// a bulk allocation of about 90 KiB per connection up front. The client's files are a few pages
// each.
void configureOnce()
{
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        return true;
    }();
    (void)configured;
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql)
{
    if (db == nullptr) {
        code_ = SQLITE_MISUSE;
        return;
    }
    sqlite3_stmt* raw = nullptr;
    code_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    statement_.reset(raw);
    // Text with no statement in it (blank or only a comment) prepares to nothing.
    if (code_ == SQLITE_OK && raw == nullptr) {
        code_ = SQLITE_MISUSE;
    }
    if (code_ != SQLITE_OK) {
        statement_.reset();
    }
}

bool SqliteStatement::bindTexts(const std::vector<std::string>& values)
{
    if (!valid()) {
        return false;
    }
    if (static_cast<int>(values.size()) != sqlite3_bind_parameter_count(statement_.get())) {
        code_ = SQLITE_RANGE;
        return false;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        code_ = sqlite3_bind_text64(statement_.get(), static_cast<int>(i + 1), values[i].data(),
                                    values[i].size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        if (code_ != SQLITE_OK) {
            return false;
        }
    }
    return true;
}

int SqliteStatement::step()
{
    if (!valid()) {
        return code_;
    }
    code_ = sqlite3_step(statement_.get());
    return code_;
}

int SqliteStatement::columnCount() const
{
    return valid() ? sqlite3_column_count(statement_.get()) : 0;
}

std::string SqliteStatement::columnText(int column) const
{
    const unsigned char* text = sqlite3_column_text(statement_.get(), column);
    if (text == nullptr) {
        return {};
    }
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column))};
}

struct SqliteDatabase::Watch {
    SqliteLimits limits;
    std::chrono::steady_clock::time_point deadline;

    void arm()
    {
        if (limits.maxTime.count() > 0) {
            deadline = std::chrono::steady_clock::now() + limits.maxTime;
        }
    }
    // Called by SQLite every so many steps of a statement; non-zero interrupts it.
    static int onProgress(void* self) noexcept
    {
        const auto* watch = static_cast<const Watch*>(self);
        return watch->limits.maxTime.count() > 0 && std::chrono::steady_clock::now() > watch->deadline ? 1
                                                                                                       : 0;
    }
};

SqliteDatabase::SqliteDatabase() : watch_(std::make_unique<Watch>()) {}
SqliteDatabase::~SqliteDatabase() = default;
SqliteDatabase::SqliteDatabase(SqliteDatabase&&) noexcept = default;
SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&&) noexcept = default;

SqliteDatabase::SqliteDatabase(const std::string& path, int flags) : watch_(std::make_unique<Watch>())
{
    configureOnce();
    sqlite3* raw = nullptr;
    code_ = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // A failed open may still hand back a connection that has to be closed.
    db_.reset(raw);
    if (code_ != SQLITE_OK) {
        db_.reset();
    }
}

void SqliteDatabase::setLimits(const SqliteLimits& limits)
{
    if (!isOpen() || !watch_) {
        return;
    }
    watch_->limits = limits;
    constexpr int kStepsBetweenChecks = 1000;
    sqlite3_progress_handler(db_.get(), limits.maxTime.count() > 0 ? kStepsBetweenChecks : 0,
                             &Watch::onProgress, watch_.get());
    if (limits.maxValueBytes > 0) {
        sqlite3_limit(db_.get(), SQLITE_LIMIT_LENGTH, limits.maxValueBytes);
    }
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    if (limits.maxFileBytes > 0) {
        // A file already larger keeps its size: SQLite never sets the bound below the pages in use.
        const std::optional<std::vector<SqliteRow>> pageSize = query("pragma page_size");
        const long long bytesPerPage = pageSize && pageSize->size() == 1 && !pageSize->front().empty()
                                           ? std::strtoll(pageSize->front().front().c_str(), nullptr, 10)
                                           : 0;
        if (bytesPerPage > 0) {
            execute("pragma max_page_count = " + std::to_string(limits.maxFileBytes / bytesPerPage));
        }
    }
}

SqliteStatement SqliteDatabase::statement(std::string_view sql)
{
    if (watch_) {
        watch_->arm();
    }
    SqliteStatement prepared(db_.get(), sql);
    code_ = prepared.resultCode();
    return prepared;
}

bool SqliteDatabase::execute(std::string_view sql, const std::vector<std::string>& values)
{
    SqliteStatement prepared = statement(sql);
    if (!prepared.bindTexts(values)) {
        code_ = prepared.resultCode();
        return false;
    }
    code_ = prepared.step();
    return code_ == SQLITE_ROW || code_ == SQLITE_DONE;
}

std::optional<std::vector<SqliteRow>> SqliteDatabase::query(std::string_view sql,
                                                            const std::vector<std::string>& values)
{
    SqliteStatement prepared = statement(sql);
    if (!prepared.bindTexts(values)) {
        code_ = prepared.resultCode();
        return std::nullopt;
    }
    const SqliteLimits limits = watch_ ? watch_->limits : SqliteLimits{};
    std::vector<SqliteRow> rows;
    std::size_t bytes = 0;
    while ((code_ = prepared.step()) == SQLITE_ROW) {
        if (limits.maxRows > 0 && rows.size() == limits.maxRows) {
            code_ = SQLITE_TOOBIG;
            return std::nullopt;
        }
        SqliteRow& row = rows.emplace_back();
        for (int column = 0; column < prepared.columnCount(); ++column) {
            bytes += row.emplace_back(prepared.columnText(column)).size();
        }
        if (limits.maxBytes > 0 && bytes > limits.maxBytes) {
            code_ = SQLITE_TOOBIG;
            return std::nullopt;
        }
    }
    if (code_ != SQLITE_DONE) {
        return std::nullopt;
    }
    return rows;
}

} // namespace orvane
