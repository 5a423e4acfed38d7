#include "MoneyMoves.h"

#include "Ledger.h"

namespace orvane::sandbox {

void moveMoney(Connection& db, const std::string& account, std::int64_t cents, std::string_view kind,
               const std::string& note, std::int64_t at)
{
    if (!addLedgerRow(db, LedgerEntry{account, cents, kind, note, at, {}})) {
        throw DatabaseError("money move refused for " + account);
    }
}

} // namespace orvane::sandbox
