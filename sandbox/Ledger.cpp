#include "Ledger.h"

#include <algorithm>

namespace orvane::sandbox {

bool isLedgerKind(std::string_view kind)
{
    return std::find(kLedgerKinds.begin(), kLedgerKinds.end(), kind) != kLedgerKinds.end();
}

bool addLedgerRow(Connection& db, const LedgerEntry& entry)
{
    if (!isLedgerKind(entry.kind)) {
        throw DatabaseError("unknown ledger kind: " + std::string(entry.kind));
    }
    const std::string amount = std::to_string(entry.amountCents);
    if (db.execute("UPDATE accounts SET balance_cents = balance_cents + ?1"
                   " WHERE name = ?2 AND (CAST(?1 AS INTEGER) >= 0 OR balance_cents + ?1 >= 0)",
                   {amount, entry.account}) == 0) {
        return false;
    }
    // The fund list's rows have exactly four cells; an empty remark would lose the last one.
    const std::string remark = entry.remark.empty() ? std::string(entry.kind) : entry.remark;
    db.execute(
        "INSERT INTO ledger (account, amount_cents, balance_after_cents, reason, at, kind, project_id)"
        " SELECT name, ?, balance_cents, ?, ?, ?, nullif(?, '') FROM accounts WHERE name = ?",
        {amount, remark, std::to_string(entry.at), std::string(entry.kind), entry.projectId, entry.account});
    return true;
}

} // namespace orvane::sandbox
