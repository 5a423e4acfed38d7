#include "Auth.h"

#include "Passwords.h"
#include "Random.h"
#include "protocol/PlatformClient.h"

namespace orvane::sandbox {

namespace {

constexpr const char* kAccountColumns =
    "name, api_account, user_type, status, level, balance_cents, take_card, password_hash";

Account accountOf(const Row& row)
{
    return Account{row.text(0), row.text(1),    row.text(2),        row.text(3),
                   row.text(4), row.integer(5), row.integer(6) != 0};
}

std::optional<Row> accountRow(Connection& db, const std::string& name)
{
    return db.queryOne(std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE name = ?", {name});
}

} // namespace

std::optional<Account> findAccount(Connection& db, const std::string& name)
{
    if (auto row = accountRow(db, name)) {
        return accountOf(*row);
    }
    return std::nullopt;
}

std::optional<Account> accountByPassword(Connection& db, const std::string& name, const std::string& password)
{
    const std::optional<Row> row = accountRow(db, name);
    if (!row || !passwordMatches(row->text(7), password)) {
        return std::nullopt;
    }
    return accountOf(*row);
}

std::optional<Account> accountByPasswordOnly(Connection& db, const Pairs& params)
{
    std::optional<Account> account = accountByPassword(db, params.text("zh"), params.text("mm"));
    if (!account || account->status != "active") {
        return std::nullopt;
    }
    return account;
}

std::optional<Account> accountByKey(Connection& db, const Pairs& params, std::string_view salt)
{
    if (!params.has("key")) {
        return std::nullopt;
    }
    std::optional<Account> account = accountByPasswordOnly(db, params);
    if (!account) {
        return std::nullopt;
    }
    if (requestKey(params.raw("zh"), params.raw("mm"), salt) != params.raw("key")) {
        return std::nullopt;
    }
    return account;
}

std::optional<Account> accountByToken(Connection& db, const Pairs& params)
{
    const std::string token = params.raw("token");
    if (token.empty()) {
        return std::nullopt;
    }
    const std::optional<Row> row = db.queryOne("SELECT account FROM tokens WHERE token = ?", {token});
    if (!row) {
        return std::nullopt;
    }
    std::optional<Account> account = findAccount(db, row->text(0));
    if (!account || account->status != "active") {
        return std::nullopt;
    }
    return account;
}

std::string issueToken(Connection& db, const std::string& account, std::int64_t now)
{
    std::string token = randomToken();
    db.execute("INSERT INTO tokens (token, account, issued_at) VALUES (?, ?, ?)",
               {token, account, std::to_string(now)});
    return token;
}

} // namespace orvane::sandbox
