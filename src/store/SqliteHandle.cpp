#include "store/SqliteHandle.h"

namespace orvane {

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

SqliteDatabase::SqliteDatabase(const std::string& path, int flags)
{
    sqlite3* raw = nullptr;
    code_ = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // A failed open may still hand back a connection that has to be closed.
    db_.reset(raw);
    if (code_ != SQLITE_OK) {
        db_.reset();
    }
}

SqliteStatement SqliteDatabase::statement(std::string_view sql)
{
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
    std::vector<SqliteRow> rows;
    while ((code_ = prepared.step()) == SQLITE_ROW) {
        SqliteRow& row = rows.emplace_back();
        for (int column = 0; column < prepared.columnCount(); ++column) {
            row.push_back(prepared.columnText(column));
        }
    }
    if (code_ != SQLITE_DONE) {
        return std::nullopt;
    }
    return rows;
}

} // namespace orvane
