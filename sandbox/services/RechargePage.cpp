// The platform's recharge page: "/index.php" makes a platform-channel order, "/pay.php" shows an
// order as the payer's app would (paying is done through the control endpoint).
#include "Amounts.h"
#include "Database.h"
#include "HttpParts.h"
#include "RechargeOrders.h"
#include "Routes.h"
#include "SandboxClock.h"
#include "Settings.h"
#include "Wire.h"
#include "services/ServiceAnswers.h"
#include "services/Services.h"

#include <httplib.h>

namespace orvane::sandbox {

namespace {

constexpr std::int64_t kSmallestPlatformCents = 100;

// POST "/index.php", body "&zh=&mm=&rmb=&key=": {"code":1,"msg":..,"orderid":..,"url":..,"money":..},
// or {"code":0,"msg":..} without "orderid" and "url".
void pageOrder(Sandbox& sandbox, const httplib::Request& request, httplib::Response& response)
{
    const std::string origin = originOf(request, sandbox.settings);
    answerJson(response, sandbox.db.transaction([&](Connection& db) -> nlohmann::json {
        const OrderRequest wanted = readOrderRequest(sandbox, db, request, kSmallestPlatformCents, false);
        if (!wanted.refusal.empty()) {
            return refusalJson(wanted.refusal);
        }
        const RechargeOrder made =
            createOrder(db, wanted.account->name, "platform", wanted.amountCents, 0, sandbox.clock.now());
        return {{"code", 1},
                {"msg", "下单成功"},
                {"orderid", made.id},
                {"url", paymentAddress(sandbox, origin, made.id, made.amountCents)},
                {"money", formatCents(made.amountCents)}};
    }));
}

// GET "/pay.php?order=<id>": the order's amount and state.
void paymentPage(Sandbox& sandbox, const httplib::Request& request, httplib::Response& response)
{
    const std::string id = Pairs::parse(queryOf(request)).raw("order");
    const std::optional<RechargeOrder> found =
        sandbox.db.transaction([&](Connection& db) { return findOrder(db, id); });
    if (!found) {
        answerPage(response, 404, "订单不存在", id);
        return;
    }
    answerPage(
        response, 200, "订单 " + found->id,
        "金额 " + formatCents(found->amountCents) + " 元，" +
            (found->state == "paid" ? "已支付。" : "等待支付（沙盒中由控制端点 /control/pay 付款）。"));
}

} // namespace

void mountRechargePage(httplib::Server& server, Sandbox& sandbox)
{
    const std::string path = basePath(sandbox.settings.platform.rechargePageBase);
    server.Post(literalPattern(path + "/index.php"), serve(sandbox, kRechargePageService, pageOrder));
    server.Get(literalPattern(path + "/pay.php"), serve(sandbox, kRechargePageService, paymentPage));
}

} // namespace orvane::sandbox
