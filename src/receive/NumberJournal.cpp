#include "receive/NumberJournal.h"

#include "files/OwnFiles.h"
#include "store/BrokenFile.h"
#include "text/Text.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>

namespace orvane {

namespace {

constexpr const char* kSchema = "create table if not exists numbers ("
                                "id integer primary key autoincrement, project_id text not null, "
                                "project_name text not null, phone text not null, state text not null, "
                                "obtained_at integer not null, code text not null default '', "
                                "received_at integer not null default 0, sms_gbk blob not null default x'')";

// A journal written before messages were kept gains their column; its entries keep an empty one.
constexpr const char* kAddMessageColumn = "alter table numbers add column sms_gbk blob not null default x''";

constexpr const char* kStateIndex =
    "create index if not exists numbers_by_state on numbers (state, obtained_at)";

constexpr const char* kJournalColumns[] = {"id",    "project_id",  "project_name", "phone",
                                           "state", "obtained_at", "code",         "received_at"};

// A journal of ordinary use holds tens of thousands of short entries; a file that makes a
// statement run longer, an answer grow larger or the file itself fill the disk is not one.
constexpr SqliteLimits kJournalLimits{std::chrono::seconds(2), 2 * NumberJournal::kMostEntries, 64 << 20,
                                      64 << 10, std::int64_t{256} << 20};
constexpr int kBusyMilliseconds = 2000;

// Only a file shown not to be a journal is set aside: one that is no SQLite file or a damaged
// one. Everything else (full, locked, read-only, an I/O error) may pass.
NumberJournal::Opened openFailure(int code)
{
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_TOOBIG:
        return NumberJournal::Opened::NotAJournal;
    default:
        return NumberJournal::Opened::Unavailable;
    }
}

// Names compare as SQLite compares them: ASCII letters in any case.
bool sameJournalName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

constexpr JournalState kStates[] = {JournalState::Waiting, JournalState::Received, JournalState::TimedOut,
                                    JournalState::Released, JournalState::Blacklisted};

std::optional<JournalState> stateNamed(const std::string& name)
{
    for (const JournalState state : kStates) {
        if (name == journalStateName(state)) {
            return state;
        }
    }
    return std::nullopt;
}

std::string number(std::int64_t value)
{
    return std::to_string(value);
}

std::int64_t readNumber(const std::string& text)
{
    try {
        return text.empty() ? 0 : std::stoll(text);
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

const char* journalStateName(JournalState state)
{
    switch (state) {
    case JournalState::Waiting:
        return "waiting";
    case JournalState::Received:
        return "received";
    case JournalState::TimedOut:
        return "timed-out";
    case JournalState::Released:
        return "released";
    case JournalState::Blacklisted:
        break;
    }
    return "blacklisted";
}

NumberJournal::NumberJournal(const std::string& folder, WallClock now)
    : folder_(folder), path_((std::filesystem::path(folder) / kFileName).string()), now_(std::move(now))
{
    open();
}

NumberJournal::~NumberJournal() = default;

bool NumberJournal::reopen()
{
    const std::lock_guard lock(mutex_);
    return db_.isOpen() || open();
}

bool NumberJournal::open()
{
    const Opened opened = openFile();
    if (opened == Opened::Open) {
        return true;
    }
    db_.close();
    if (opened == Opened::Unavailable) {
        return false;
    }
    setAsideBrokenFile(path_, std::chrono::system_clock::time_point(std::chrono::seconds(now_())));
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        std::filesystem::remove(path_ + suffix, ignored);
    }
    if (openFile() != Opened::Open) {
        db_.close();
        return false;
    }
    return true;
}

NumberJournal::Opened NumberJournal::openFile()
{
    switch (fileKind(path_)) {
    case FileKind::Other:
        return Opened::NotAJournal;
    case FileKind::Missing:
    case FileKind::Regular:
        break;
    }
    // Created 0600 before SQLite sees it: its -wal and -shm take the same mode. An older file
    // that others could read is narrowed, with what sits beside it.
    if (!ensurePrivateFile(path_)) {
        return fileKind(path_) == FileKind::Other ? Opened::NotAJournal : Opened::Unavailable;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        restrictToOwner(path_ + suffix);
    }
    db_ = SqliteDatabase(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    if (!db_.isOpen()) {
        return openFailure(db_.resultCode());
    }
    db_.setLimits(kJournalLimits);
    sqlite3_busy_timeout(db_.get(), kBusyMilliseconds);
    if (sqlite3_db_readonly(db_.get(), "main") == 1) {
        return Opened::Unavailable;
    }
    if (const Opened shape = checkShape(); shape != Opened::Open) {
        return shape;
    }
    // WAL: a killed writer never tears a committed entry. NORMAL is durable across a crash of the
    // process, which is what the journal is for. A file that stays in another mode could not
    // make its -wal and -shm (a full disk): it is still a journal, to be opened later.
    const auto mode = db_.query("pragma journal_mode = wal");
    if (!mode) {
        return openFailure(db_.resultCode());
    }
    if (mode->size() != 1 || mode->front().size() != 1 || mode->front().front() != "wal") {
        return Opened::Unavailable;
    }
    for (const char* statement : {"pragma synchronous = normal", kSchema, kStateIndex}) {
        if (!db_.execute(statement)) {
            return openFailure(db_.resultCode());
        }
    }
    const auto columns =
        db_.query("select count(*) from pragma_table_info('numbers') where name = 'sms_gbk'");
    if (!columns || columns->empty()) {
        return openFailure(db_.resultCode());
    }
    if (columns->front().front() == "0" && !db_.execute(kAddMessageColumn)) {
        return openFailure(db_.resultCode());
    }
    return Opened::Open;
}

NumberJournal::Opened NumberJournal::checkShape()
{
    const auto objects = db_.query("select type, name, tbl_name from sqlite_master");
    if (!objects) {
        return openFailure(db_.resultCode());
    }
    bool hasTable = false;
    for (const SqliteRow& object : *objects) {
        const bool onNumbers = sameJournalName(object[2], "numbers");
        if (object[0] == "trigger" && onNumbers) {
            return Opened::NotAJournal;
        }
        hasTable = hasTable || (onNumbers && object[0] == "table" && sameJournalName(object[1], "numbers"));
    }
    if (!hasTable) {
        // An empty file is a journal yet to be started; a database of something else is not ours.
        return objects->empty() ? Opened::Open : Opened::NotAJournal;
    }
    const auto table = db_.query("select 1 from sqlite_master where type = 'table' and name = 'numbers' "
                                 "collate nocase and rootpage > 0 and sql not like 'create virtual%'");
    const auto columns = db_.query("select name, hidden from pragma_table_xinfo('numbers')");
    if (!table || !columns) {
        return openFailure(db_.resultCode());
    }
    if (table->size() != 1 || columns->size() < std::size(kJournalColumns)) {
        return Opened::NotAJournal;
    }
    // Ours first, in order; a newer client may have added ordinary columns after them.
    for (std::size_t i = 0; i < columns->size(); ++i) {
        const SqliteRow& column = (*columns)[i];
        if (column[1] != "0" ||
            (i < std::size(kJournalColumns) && !sameJournalName(column[0], kJournalColumns[i]))) {
            return Opened::NotAJournal;
        }
    }
    return Opened::Open;
}

bool NumberJournal::isOpen() const
{
    const std::lock_guard lock(mutex_);
    return db_.isOpen();
}

std::optional<std::int64_t> NumberJournal::add(const std::string& projectId, const std::string& projectName,
                                               const std::string& phone, std::int64_t obtainedAt)
{
    const std::lock_guard lock(mutex_);
    if (!db_.isOpen() ||
        !db_.execute("insert into numbers (project_id, project_name, phone, state, obtained_at) "
                     "values (?, ?, ?, ?, ?)",
                     {gbkToUtf8(projectId), gbkToUtf8(projectName), gbkToUtf8(phone),
                      journalStateName(JournalState::Waiting), number(obtainedAt)})) {
        return std::nullopt;
    }
    return sqlite3_last_insert_rowid(db_.get());
}

bool NumberJournal::setReceived(std::int64_t id, const std::string& code, std::int64_t receivedAt,
                                const std::string& smsGbk)
{
    const std::lock_guard lock(mutex_);
    // The message goes in as bytes: GBK as the platform's answer became, whatever it holds.
    return db_.isOpen() &&
           db_.execute("update numbers set state = ?, code = ?, received_at = ?, sms_gbk = cast(? as blob) "
                       "where id = ? and state = ?",
                       {journalStateName(JournalState::Received), gbkToUtf8(code), number(receivedAt), smsGbk,
                        number(id), journalStateName(JournalState::Waiting)}) &&
           sqlite3_changes(db_.get()) == 1;
}

bool NumberJournal::setEnded(std::int64_t id, JournalState state)
{
    const std::lock_guard lock(mutex_);
    return db_.isOpen() &&
           db_.execute("update numbers set state = ? where id = ? and state = ?",
                       {journalStateName(state), number(id), journalStateName(JournalState::Waiting)}) &&
           sqlite3_changes(db_.get()) == 1;
}

std::vector<JournalEntry> NumberJournal::entries(std::optional<JournalState> only, std::size_t newest) const
{
    const std::lock_guard lock(mutex_);
    std::vector<JournalEntry> found;
    if (!db_.isOpen()) {
        return found;
    }
    // Newest first, so that the bound keeps the latest; the index serves the one-state reading.
    const std::string columns =
        "select id, project_id, project_name, phone, state, obtained_at, code, received_at from numbers ";
    const std::string limit = " limit " + std::to_string(newest);
    const auto rows = only ? db_.query(columns + "where state = ? order by obtained_at desc, id desc" + limit,
                                       {journalStateName(*only)})
                           : db_.query(columns + "order by id desc" + limit);
    if (!rows) {
        return found;
    }
    found.reserve(rows->size());
    for (auto row = rows->rbegin(); row != rows->rend(); ++row) {
        const std::optional<JournalState> state = stateNamed((*row)[4]);
        if (!state) {
            continue; // a state written by a newer client: not ours to act on
        }
        found.push_back({readNumber((*row)[0]), utf8ToGbk((*row)[1]), utf8ToGbk((*row)[2]),
                         utf8ToGbk((*row)[3]), *state, readNumber((*row)[5]), utf8ToGbk((*row)[6]),
                         readNumber((*row)[7])});
    }
    return found;
}

std::vector<JournalMessage> NumberJournal::messages(const std::string& projectId) const
{
    const std::lock_guard lock(mutex_);
    std::vector<JournalMessage> found;
    if (!db_.isOpen()) {
        return found;
    }
    const auto rows = db_.query("select id, phone, code, sms_gbk from numbers "
                                "where project_id = ? and state = ? and length(sms_gbk) > 0 order by id",
                                {gbkToUtf8(projectId), journalStateName(JournalState::Received)});
    if (!rows) {
        return found;
    }
    found.reserve(rows->size());
    for (const SqliteRow& row : *rows) {
        found.push_back({readNumber(row[0]), utf8ToGbk(row[1]), utf8ToGbk(row[2]), row[3]});
    }
    return found;
}

} // namespace orvane
