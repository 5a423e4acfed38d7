#include "receive/NumberJournal.h"

#include "store/BrokenFile.h"
#include "text/Text.h"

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

NumberJournal::NumberJournal(const std::string& folder)
    : folder_(folder), path_((std::filesystem::path(folder) / kFileName).string())
{
    if (!openFile()) {
        db_.close();
        const auto now = std::chrono::system_clock::now();
        setAsideBrokenFile(path_, now);
        for (const char* suffix : {"-wal", "-shm"}) {
            std::error_code ignored;
            std::filesystem::remove(path_ + suffix, ignored);
        }
        if (!openFile()) {
            db_.close();
        }
    }
}

NumberJournal::~NumberJournal() = default;

bool NumberJournal::openFile()
{
    db_ = SqliteDatabase(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    if (!db_.isOpen()) {
        return false;
    }
    sqlite3_busy_timeout(db_.get(), 2000);
    // WAL: a killed writer never tears a committed entry. NORMAL is durable across a crash of the
    // process, which is what the journal is for.
    const auto mode = db_.query("pragma journal_mode = wal");
    if (!mode || !db_.execute("pragma synchronous = normal") || !db_.execute(kSchema)) {
        return false;
    }
    const auto columns =
        db_.query("select count(*) from pragma_table_info('numbers') where name = 'sms_gbk'");
    if (!columns || columns->empty() ||
        (columns->front().front() == "0" && !db_.execute(kAddMessageColumn))) {
        return false;
    }
    return db_
        .query("select id, project_id, project_name, phone, state, obtained_at, code, received_at, "
               "sms_gbk from numbers limit 1")
        .has_value();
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

std::vector<JournalEntry> NumberJournal::entries(std::optional<JournalState> only) const
{
    const std::lock_guard lock(mutex_);
    std::vector<JournalEntry> found;
    if (!db_.isOpen()) {
        return found;
    }
    // One state is asked of the database, so that finding the few waiting entries reads no others.
    const std::string columns = "select id, project_id, project_name, phone, state, obtained_at, code, "
                                "received_at from numbers ";
    const auto rows = only ? db_.query(columns + "where state = ? order by id", {journalStateName(*only)})
                           : db_.query(columns + "order by id");
    if (!rows) {
        return found;
    }
    for (const SqliteRow& row : *rows) {
        const std::optional<JournalState> state = stateNamed(row[4]);
        if (!state || (only && *state != *only)) {
            continue; // a state written by a newer client: not ours to act on
        }
        found.push_back({readNumber(row[0]), utf8ToGbk(row[1]), utf8ToGbk(row[2]), utf8ToGbk(row[3]), *state,
                         readNumber(row[5]), utf8ToGbk(row[6]), readNumber(row[7])});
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
