#pragma once
// Balance changes of the recharge, referral and withdrawal operations, written through the ledger
// like every other movement of money.
#include "Database.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::sandbox {

// Kinds of movement, as the fund details name them.
inline constexpr std::string_view kRechargeKind = "充值";
inline constexpr std::string_view kRebateKind = "返利";
inline constexpr std::string_view kWithdrawalKind = "提现";

// Adds cents (negative: takes them) to the account's balance and writes the ledger row with note
// as its remark. The caller has checked that a withdrawal is covered.
void moveMoney(Connection& db, const std::string& account, std::int64_t cents, std::string_view kind,
               const std::string& note, std::int64_t at);

} // namespace orvane::sandbox
