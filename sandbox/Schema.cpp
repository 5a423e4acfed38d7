#include "Schema.h"

namespace orvane::sandbox {

namespace {

// Texts are UTF-8; amounts are whole fen (cents); times are seconds of the sandbox clock.
constexpr const char* kStatements[] = {
    "CREATE TABLE IF NOT EXISTS meta ("
    " name TEXT PRIMARY KEY,"
    " value TEXT NOT NULL)",

    // Account area.
    "CREATE TABLE IF NOT EXISTS accounts ("
    " name TEXT PRIMARY KEY,"
    " password_hash TEXT NOT NULL,"
    " api_account TEXT NOT NULL,"
    " user_type TEXT NOT NULL,"
    " status TEXT NOT NULL CHECK (status IN ('active', 'frozen', 'review')),"
    " balance_cents INTEGER NOT NULL,"
    " level TEXT NOT NULL,"
    " take_card INTEGER NOT NULL DEFAULT 0)",

    "CREATE TABLE IF NOT EXISTS tokens ("
    " token TEXT PRIMARY KEY,"
    " account TEXT NOT NULL REFERENCES accounts(name),"
    " issued_at INTEGER NOT NULL)",

    "CREATE TABLE IF NOT EXISTS ledger ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " account TEXT NOT NULL REFERENCES accounts(name),"
    " amount_cents INTEGER NOT NULL,"
    " balance_after_cents INTEGER NOT NULL,"
    " reason TEXT NOT NULL,"
    " at INTEGER NOT NULL,"
    " kind TEXT NOT NULL DEFAULT '支出',"
    " project_id INTEGER)",
    "CREATE INDEX IF NOT EXISTS ledger_by_account ON ledger(account, at)",

    // Projects area.
    "CREATE TABLE IF NOT EXISTS projects ("
    " id INTEGER PRIMARY KEY,"
    " name TEXT NOT NULL,"
    " price_cents INTEGER NOT NULL,"
    " kind TEXT NOT NULL,"
    " description TEXT NOT NULL,"
    " sms_template TEXT NOT NULL,"
    " code_length INTEGER NOT NULL)",

    "CREATE TABLE IF NOT EXISTS favourites ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " account TEXT NOT NULL REFERENCES accounts(name),"
    " project_id INTEGER NOT NULL REFERENCES projects(id),"
    " UNIQUE (account, project_id))",

    // Numbers area: the pool, who holds which number, and each account's blacklist.
    "CREATE TABLE IF NOT EXISTS numbers ("
    " phone TEXT PRIMARY KEY,"
    " operator TEXT NOT NULL CHECK (operator IN ('移动', '联通', '电信')),"
    " virtual INTEGER NOT NULL,"
    " province TEXT NOT NULL,"
    " city TEXT NOT NULL)",

    "CREATE TABLE IF NOT EXISTS holds ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " phone TEXT NOT NULL REFERENCES numbers(phone),"
    " account TEXT NOT NULL REFERENCES accounts(name),"
    " project_id INTEGER NOT NULL REFERENCES projects(id),"
    " state TEXT NOT NULL CHECK (state IN ('waiting', 'received', 'released', 'blacklisted', 'expired')),"
    " taken_at INTEGER NOT NULL,"
    " sms_due_at INTEGER NOT NULL,"
    " message TEXT,"
    " code TEXT,"
    " delivered_at INTEGER,"
    " charged_cents INTEGER,"
    " ended_at INTEGER)",

    // A number is held by at most one waiting hold at a time.
    "CREATE UNIQUE INDEX IF NOT EXISTS holds_one_waiting ON holds(phone) WHERE state = 'waiting'",
    "CREATE INDEX IF NOT EXISTS holds_by_account ON holds(account, state)",

    "CREATE TABLE IF NOT EXISTS blacklist ("
    " account TEXT NOT NULL REFERENCES accounts(name),"
    " project_id INTEGER NOT NULL,"
    " phone TEXT NOT NULL,"
    " added_at INTEGER NOT NULL,"
    " PRIMARY KEY (account, project_id, phone))",

    // Dockings: dealers, their numbers, their dockings, the accounts that joined them, and which
    // hold came through which docking.
    "CREATE TABLE IF NOT EXISTS dealers ("
    " account TEXT PRIMARY KEY REFERENCES accounts(name),"
    " supplying INTEGER NOT NULL DEFAULT 1)",

    "CREATE TABLE IF NOT EXISTS dealer_numbers ("
    " phone TEXT PRIMARY KEY REFERENCES numbers(phone),"
    " dealer TEXT NOT NULL REFERENCES dealers(account))",

    "CREATE TABLE IF NOT EXISTS dockings ("
    " code TEXT PRIMARY KEY,"
    " dealer TEXT NOT NULL REFERENCES dealers(account),"
    " project_id INTEGER NOT NULL REFERENCES projects(id),"
    " kind TEXT NOT NULL CHECK (kind IN ('exclusive', 'public')),"
    " price_cents INTEGER NOT NULL,"
    " created_at INTEGER NOT NULL)",

    "CREATE TABLE IF NOT EXISTS joined_dockings ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " account TEXT NOT NULL REFERENCES accounts(name),"
    " code TEXT NOT NULL REFERENCES dockings(code),"
    " running INTEGER NOT NULL DEFAULT 1,"
    " remark TEXT NOT NULL DEFAULT '',"
    " joined_at INTEGER NOT NULL,"
    " UNIQUE (account, code))",

    "CREATE TABLE IF NOT EXISTS docking_holds ("
    " hold_id INTEGER PRIMARY KEY REFERENCES holds(id),"
    " code TEXT NOT NULL)",

    "CREATE TABLE IF NOT EXISTS docking_requests ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " account TEXT NOT NULL REFERENCES accounts(name),"
    " project_id INTEGER NOT NULL,"
    " amount TEXT NOT NULL,"
    " at INTEGER NOT NULL)",

    // Project submissions, pending until approved into the catalogue.
    "CREATE TABLE IF NOT EXISTS submissions ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " account TEXT NOT NULL REFERENCES accounts(name),"
    " kind TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " site TEXT NOT NULL,"
    " sample TEXT NOT NULL DEFAULT '',"
    " features TEXT NOT NULL DEFAULT '',"
    " send_content TEXT NOT NULL DEFAULT '',"
    " mobile_targets TEXT NOT NULL DEFAULT '',"
    " unicom_targets TEXT NOT NULL DEFAULT '',"
    " telecom_targets TEXT NOT NULL DEFAULT '',"
    " state TEXT NOT NULL CHECK (state IN ('pending', 'approved')),"
    " project_id INTEGER,"
    " submitted_at INTEGER NOT NULL)",

    // Account security, member levels, recharge, referral and withdrawal. Profiles and OpenID
    // bindings live beside the accounts table, so accounts of an earlier data file simply have none.
    "CREATE TABLE IF NOT EXISTS profiles ("
    " account TEXT PRIMARY KEY REFERENCES accounts(name),"
    " qq TEXT NOT NULL,"
    " email TEXT NOT NULL,"
    " question TEXT NOT NULL,"
    " answer_hash TEXT NOT NULL,"
    " bank TEXT NOT NULL DEFAULT '',"
    " card TEXT NOT NULL DEFAULT '',"
    " payee TEXT NOT NULL DEFAULT '',"
    " branch TEXT NOT NULL DEFAULT '',"
    " referrer TEXT REFERENCES accounts(name),"
    " registered_at INTEGER NOT NULL DEFAULT 0)",
    "CREATE UNIQUE INDEX IF NOT EXISTS profiles_by_email ON profiles(lower(email)) WHERE email <> ''",
    "CREATE UNIQUE INDEX IF NOT EXISTS profiles_by_qq ON profiles(qq) WHERE qq <> ''",
    "CREATE INDEX IF NOT EXISTS profiles_by_referrer ON profiles(referrer)",

    // discount: tenths of the price ("10" full price, "9.5"); threshold: total recharge of the level.
    "CREATE TABLE IF NOT EXISTS levels ("
    " position INTEGER PRIMARY KEY,"
    " name TEXT NOT NULL UNIQUE,"
    " discount TEXT NOT NULL,"
    " most_numbers INTEGER NOT NULL,"
    " threshold_cents INTEGER NOT NULL)",

    // Platform-channel orders and gateway orders (nonce and gateway_no set); qr_not_ready counts
    // the gateway's "not ready" answers still to give for the order's QR address.
    "CREATE TABLE IF NOT EXISTS recharge_orders ("
    " id TEXT PRIMARY KEY,"
    " account TEXT NOT NULL REFERENCES accounts(name),"
    " channel TEXT NOT NULL CHECK (channel IN ('platform', 'gateway')),"
    " amount_cents INTEGER NOT NULL,"
    " state TEXT NOT NULL CHECK (state IN ('waiting', 'paid')),"
    " created_at INTEGER NOT NULL,"
    " paid_at INTEGER,"
    " nonce TEXT,"
    " gateway_no TEXT UNIQUE,"
    " qr_not_ready INTEGER NOT NULL DEFAULT 0)",

    "CREATE TABLE IF NOT EXISTS rebates ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " account TEXT NOT NULL REFERENCES accounts(name),"
    " from_account TEXT NOT NULL REFERENCES accounts(name),"
    " charge_cents INTEGER NOT NULL,"
    " amount_cents INTEGER NOT NULL,"
    " note TEXT NOT NULL,"
    " at INTEGER NOT NULL)",

    // confirmed: 0 from a "set" request until the next binding.
    "CREATE TABLE IF NOT EXISTS openids ("
    " account TEXT PRIMARY KEY REFERENCES accounts(name),"
    " openid TEXT,"
    " bound_at INTEGER,"
    " requested_at INTEGER,"
    " confirmed INTEGER NOT NULL DEFAULT 0)",

    // fee_units: ten-thousandths of a yuan (2 % of a fen amount needs four decimals).
    "CREATE TABLE IF NOT EXISTS withdrawals ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " account TEXT NOT NULL REFERENCES accounts(name),"
    " amount_cents INTEGER NOT NULL,"
    " fee_units INTEGER NOT NULL,"
    " openid TEXT NOT NULL,"
    " status TEXT NOT NULL,"
    " requested_at INTEGER NOT NULL)",

    // Outside services: the shortener's links and what every service received.
    "CREATE TABLE IF NOT EXISTS short_links ("
    " code TEXT PRIMARY KEY,"
    " url TEXT NOT NULL,"
    " created_at INTEGER NOT NULL)",

    "CREATE TABLE IF NOT EXISTS service_requests ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " service TEXT NOT NULL,"
    " method TEXT NOT NULL,"
    " target TEXT NOT NULL,"
    " body TEXT NOT NULL,"
    " at INTEGER NOT NULL)",
};

// Columns later areas added to tables an earlier sandbox may already have made.
struct AddedColumn {
    const char* table;
    const char* column;
    const char* definition;
};

constexpr AddedColumn kAddedColumns[] = {
    {"ledger", "kind", "TEXT NOT NULL DEFAULT '支出'"},
    {"ledger", "project_id", "INTEGER"},
};

} // namespace

void createSchema(Connection& db)
{
    for (const AddedColumn& added : kAddedColumns) {
        const std::string table = added.table;
        const bool tableExists =
            db.queryOne("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {table}).has_value();
        if (tableExists &&
            !db.queryOne("SELECT 1 FROM pragma_table_info(?) WHERE name = ?", {table, added.column})) {
            db.execute("ALTER TABLE " + table + " ADD COLUMN " + added.column + " " + added.definition);
        }
    }
    for (const char* statement : kStatements) {
        db.execute(statement);
    }
}

std::optional<std::string> readMeta(Connection& db, const std::string& name)
{
    if (auto row = db.queryOne("SELECT value FROM meta WHERE name = ?", {name})) {
        return row->text(0);
    }
    return std::nullopt;
}

void writeMeta(Connection& db, const std::string& name, const std::string& value)
{
    db.execute("INSERT INTO meta (name, value) VALUES (?, ?) ON CONFLICT (name) DO UPDATE SET value = "
               "excluded.value",
               {name, value});
}

} // namespace orvane::sandbox
