#pragma once
// How dockings steer the number pool. A number belongs either to the platform or to one dealer.
// An account with running dockings for a project gets, for that project, the numbers of those
// dockings' dealers while they supply; platform numbers only when those are used up and its
// take-card flag is set. Without a running docking it gets platform numbers as before.
#include "Auth.h"
#include "Database.h"

#include <string>
#include <vector>

namespace orvane::sandbox {

// One pool: a condition on the number table "n" with its values.
struct NumberPool {
    std::string condition; // " AND ..." with ? placeholders
    Values values;
};

// The pools the account may take numbers of the project from, in order of preference.
std::vector<NumberPool> numberPoolsFor(Connection& db, const Account& account, const std::string& projectId);

// Records the docking a new hold's number came through, when it is a dealer's number.
void linkDockingHold(Connection& db, std::int64_t holdId, const std::string& account,
                     const std::string& projectId, const std::string& phone);

// When the hold came through a docking, its dealer earns the docking's price for the charge.
void payDealer(Connection& db, const std::string& holdId, const std::string& projectId, std::int64_t at);

// The dealer's supply state as the docking lists show it.
inline std::string supplyText(bool supplying)
{
    return supplying ? "正常供卡" : "暂停供卡";
}

// "[1001]淘金商城": how records name a project.
std::string projectLabel(const std::string& id, const std::string& name);

} // namespace orvane::sandbox
