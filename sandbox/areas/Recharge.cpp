// Recharge area: the state of a recharge order. The orders themselves are made by the platform's
// recharge page and the payment gateway (services/), and paid through the control endpoint.
#include "Auth.h"
#include "Database.h"
#include "RechargeOrders.h"
#include "areas/Areas.h"

#include <string>

namespace orvane::sandbox {

namespace {

// "?p=order_status": ddh (the order number), zh, mm; no key. Exactly "1" once paid, "0" while
// waiting; refusals begin "0|".
std::string orderStatus(Sandbox& sandbox, const Call& call)
{
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account = accountByPasswordOnly(db, call.params);
        if (!account) {
            return "0|账号或密码错误";
        }
        const std::optional<RechargeOrder> order = findOrder(db, call.params.raw("ddh"));
        if (!order || order->account != account->name) {
            return "0|订单不存在";
        }
        return order->state == "paid" ? "1" : "0";
    });
}

} // namespace

void registerRechargeArea(Routes& routes)
{
    routes.add(Family::Form, "p=order_status", orderStatus);
}

} // namespace orvane::sandbox
