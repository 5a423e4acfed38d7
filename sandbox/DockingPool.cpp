#include "DockingPool.h"

#include "Ledger.h"

namespace orvane::sandbox {

namespace {

// Running dockings of the account for the project, joined to their dealers' numbers.
constexpr const char* kRunningDealerNumbers =
    "SELECT dn.phone FROM joined_dockings j JOIN dockings d ON d.code = j.code"
    " JOIN dealers de ON de.account = d.dealer JOIN dealer_numbers dn ON dn.dealer = d.dealer"
    " WHERE j.account = ? AND d.project_id = ? AND j.running = 1 AND de.supplying = 1";

} // namespace

std::vector<NumberPool> numberPoolsFor(Connection& db, const Account& account, const std::string& projectId)
{
    const NumberPool platform{" AND n.phone NOT IN (SELECT phone FROM dealer_numbers)", {}};
    const bool docked = db.queryOne("SELECT 1 FROM joined_dockings j JOIN dockings d ON d.code = j.code"
                                    " WHERE j.account = ? AND d.project_id = ? AND j.running = 1",
                                    {account.name, projectId})
                            .has_value();
    if (!docked) {
        return {platform};
    }
    std::vector<NumberPool> pools{
        {std::string(" AND n.phone IN (") + kRunningDealerNumbers + ")", {account.name, projectId}}};
    if (account.takeCard) {
        pools.push_back(platform);
    }
    return pools;
}

void linkDockingHold(Connection& db, std::int64_t holdId, const std::string& account,
                     const std::string& projectId, const std::string& phone)
{
    db.execute("INSERT INTO docking_holds (hold_id, code)"
               " SELECT ?, j.code FROM joined_dockings j JOIN dockings d ON d.code = j.code"
               " JOIN dealer_numbers dn ON dn.dealer = d.dealer"
               " WHERE dn.phone = ? AND j.account = ? AND d.project_id = ? AND j.running = 1"
               " ORDER BY j.seq LIMIT 1",
               {std::to_string(holdId), phone, account, projectId});
}

void payDealer(Connection& db, const std::string& holdId, const std::string& projectId, std::int64_t at)
{
    const std::optional<Row> row = db.queryOne(
        "SELECT d.dealer, d.price_cents, p.name FROM docking_holds dh JOIN dockings d ON d.code = dh.code"
        " JOIN projects p ON p.id = d.project_id WHERE dh.hold_id = ?",
        {holdId});
    if (!row) {
        return;
    }
    addLedgerRow(db, LedgerEntry{row->text(0), row->integer(1), kIncomeKind,
                                 "用户操作项目" + projectLabel(projectId, row->text(2)) + "获得提成。", at,
                                 projectId});
}

std::string projectLabel(const std::string& id, const std::string& name)
{
    return "[" + id + "]" + name;
}

} // namespace orvane::sandbox
