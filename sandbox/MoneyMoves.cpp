#include "MoneyMoves.h"

namespace orvane::sandbox {

void moveMoney(Connection& db, const std::string& account, std::int64_t cents, std::string_view kind,
               const std::string& note, std::int64_t at)
{
    db.execute("UPDATE accounts SET balance_cents = balance_cents + ? WHERE name = ?",
               {std::to_string(cents), account});
    writeLedgerRow(db, account, cents, kind, note, at);
}

void writeLedgerRow(Connection& db, const std::string& account, std::int64_t cents, std::string_view kind,
                    const std::string& note, std::int64_t at)
{
    db.execute("INSERT INTO ledger (account, amount_cents, balance_after_cents, reason, at)"
               " SELECT name, ?, balance_cents, ?, ? FROM accounts WHERE name = ?",
               {std::to_string(cents), std::string(kind) + " " + note, std::to_string(at), account});
}

} // namespace orvane::sandbox
