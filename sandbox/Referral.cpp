#include "Referral.h"

#include "Amounts.h"
#include "MoneyMoves.h"
#include "Profiles.h"

namespace orvane::sandbox {

void creditReferralRebate(Connection& db, const std::string& account, std::int64_t chargeCents,
                          std::int64_t at)
{
    const std::optional<Profile> profile = findProfile(db, account);
    const std::int64_t rebate = chargeCents * kRebatePercent / 100;
    if (!profile || profile->referrer.empty() || rebate <= 0) {
        return;
    }
    const std::string note = "下级用户" + account + "接收短信扣费" + formatCents(chargeCents) + "元，返利" +
                             formatCents(rebate) + "元";
    db.execute("INSERT INTO rebates (account, from_account, charge_cents, amount_cents, note, at)"
               " VALUES (?, ?, ?, ?, ?, ?)",
               {profile->referrer, account, std::to_string(chargeCents), std::to_string(rebate), note,
                std::to_string(at)});
    moveMoney(db, profile->referrer, rebate, kRebateKind, note, at);
}

} // namespace orvane::sandbox
