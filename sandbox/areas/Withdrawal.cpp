// Withdrawal area: withdrawals with their 2 % fee, the withdrawal records and the OpenID binding
// requests. A withdrawal is paid to the account's WeChat OpenID: the amount leaves the balance and
// the fee is kept back from what is paid out.
#include "Amounts.h"
#include "Auth.h"
#include "Database.h"
#include "MoneyMoves.h"
#include "OpenIds.h"
#include "PagedList.h"
#include "SandboxClock.h"
#include "Settings.h"
#include "areas/Areas.h"

#include <string>
#include <vector>

namespace orvane::sandbox {

namespace {

constexpr std::int64_t kSmallestWithdrawalCents = 100;
constexpr std::int64_t kFeePercent = 2;
constexpr const char* kPayoutBank = "微信";
constexpr const char* kNewWithdrawalStatus = "处理中";

// The fee in ten-thousandths of a yuan, exact: 2 % of a fen amount.
std::int64_t feeUnits(std::int64_t amountCents)
{
    return amountCents * 100 * kFeePercent / 100;
}

// "?t=carry": zh, mm, txje (the amount), sxf (the fee); no key. Success is "1|yes"; the client
// shows any other answer as it stands, so refusals say what is wrong in words.
std::string carry(Sandbox& sandbox, const Call& call)
{
    const Pairs& p = call.params;
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account = accountByPasswordOnly(db, p);
        if (!account) {
            return "0|账号或密码错误";
        }
        if (account->userType == "普通用户") {
            return "0|只有开发者和卡商用户可以申请提现";
        }
        const std::optional<std::string> openid = boundOpenId(db, account->name);
        if (!openid) {
            return "0|请先绑定微信OPENID";
        }
        const std::optional<std::int64_t> amount = parseAmount(p.raw("txje"), 2);
        if (!amount) {
            return "0|提现金额格式错误";
        }
        if (*amount < kSmallestWithdrawalCents) {
            return "0|单笔提现不能少于一元";
        }
        const std::optional<std::int64_t> fee = parseAmount(p.raw("sxf"), 4);
        if (!fee || *fee != feeUnits(*amount)) {
            return "0|手续费不符：应为提现金额的百分之二";
        }
        if (*amount > account->balanceCents) {
            return "0|余额不足";
        }
        const std::int64_t now = sandbox.clock.now();
        moveMoney(db, account->name, -*amount, kWithdrawalKind,
                  "到微信 手续费" + shortestAmount(*fee, 4) + "元", now);
        db.execute("INSERT INTO withdrawals (account, amount_cents, fee_units, openid, status, requested_at)"
                   " VALUES (?, ?, ?, ?, ?, ?)",
                   {account->name, std::to_string(*amount), std::to_string(*fee), *openid,
                    kNewWithdrawalStatus, std::to_string(now)});
        return "1|yes";
    });
}

// "?t=getcarry": zh, mm, page, key. Rows account</td>bank</td>amount</td>receiving account</td>
// time</td>status, newest first.
std::string withdrawalList(Sandbox& sandbox, const Call& call)
{
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account =
            accountByKey(db, call.params, sandbox.settings.platform.requestSalt);
        if (!account) {
            return std::string(kRefusedKey);
        }
        const std::optional<std::int64_t> page = pageNumber(call.params.raw("page"));
        if (!page) {
            return {};
        }
        const std::int64_t total =
            db.queryOne("SELECT count(*) FROM withdrawals WHERE account = ?", {account->name})->integer(0);
        std::vector<std::vector<std::string>> rows;
        for (const Row& row :
             db.query("SELECT amount_cents, openid, requested_at, status FROM withdrawals"
                      " WHERE account = ? ORDER BY id DESC LIMIT ? OFFSET ?",
                      {account->name, std::to_string(kPageSize), std::to_string((*page - 1) * kPageSize)})) {
            rows.push_back({account->name, kPayoutBank, formatCents(row.integer(0)), row.text(1),
                            chinaTime(row.integer(2), "%Y-%m-%d %H:%M:%S"), row.text(3)});
        }
        return pagedAnswer(rows, total, *page);
    });
}

// "?t=openid&type=set|query&zh=", sent as GET with nothing but the account. "set" starts a binding
// ("1"); "query" answers "1" once the binding is confirmed, else "0". Unknown accounts get "0".
std::string openId(Sandbox& sandbox, const Call& call)
{
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account = findAccount(db, call.params.text("zh"));
        if (!account) {
            return "0";
        }
        const std::string type = call.params.raw("type");
        if (type == "set") {
            requestBinding(db, account->name, sandbox.clock.now());
            return "1";
        }
        return type == "query" && bindingConfirmed(db, account->name) ? "1" : "0";
    });
}

} // namespace

void registerWithdrawalArea(Routes& routes)
{
    routes.add(Family::Form, "t=carry", carry);
    routes.add(Family::Form, "t=getcarry", withdrawalList);
    routes.add(Family::Form, "t=openid", openId);
}

} // namespace orvane::sandbox
