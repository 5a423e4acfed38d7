#pragma once
// Referral rebates: an account that referred another earns a share of every SMS charge of the
// referred account, credited to its balance at once.
#include "Database.h"

#include <cstdint>
#include <string>

namespace orvane::sandbox {

inline constexpr std::int64_t kRebatePercent = 10;

// Called where an SMS is charged: credits the account's referrer, if it has one, kRebatePercent of
// the charge in whole fen (rounded down; nothing below one fen), with a rebate row and a ledger row.
void creditReferralRebate(Connection& db, const std::string& account, std::int64_t chargeCents,
                          std::int64_t at);

} // namespace orvane::sandbox
