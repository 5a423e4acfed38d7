#pragma once
// The accounts' money movements. Every change of a balance goes through addLedgerRow, so the
// fund details, the statistics and the balance always agree.
#include "Database.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::sandbox {

// The kinds of a ledger row, as the fund-detail type list names them (its "全部" is every kind).
inline constexpr std::array<std::string_view, 7> kLedgerKinds = {"返利", "收入", "支出", "充值",
                                                                 "提现", "转入", "转出"};
inline constexpr std::string_view kSpendKind = "支出";  // charges for SMS, with their project
inline constexpr std::string_view kIncomeKind = "收入"; // a dealer's share of a charge, with its project

bool isLedgerKind(std::string_view kind);

struct LedgerEntry {
    std::string account;
    std::int64_t amountCents = 0; // added to the balance: negative for money going out
    std::string_view kind;        // one of kLedgerKinds
    std::string remark;           // shown as the row's remark; empty: the kind
    std::int64_t at = 0;          // sandbox clock
    std::string projectId;        // the project a charge or income belongs to; empty: none
};

// Moves the account's balance by the amount and writes the row with the balance after it.
// Returns false, changing nothing, when the account is unknown or a debit exceeds the balance.
// Throws DatabaseError for a kind that is not one of kLedgerKinds.
bool addLedgerRow(Connection& db, const LedgerEntry& entry);

} // namespace orvane::sandbox
