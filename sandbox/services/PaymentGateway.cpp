// The payment gateway: "/sc_order.php" makes a gateway order, "/qr_img.php" gives the address of
// its QR image, after answering "not ready" a set number of times for each order.
#include "Amounts.h"
#include "Database.h"
#include "HttpParts.h"
#include "RechargeOrders.h"
#include "Routes.h"
#include "SandboxClock.h"
#include "Schema.h"
#include "Settings.h"
#include "Wire.h"
#include "services/ServiceAnswers.h"
#include "services/Services.h"

#include <httplib.h>

namespace orvane::sandbox {

namespace {

constexpr std::int64_t kSmallestGatewayCents = 10000;

// POST "/sc_order.php", the body of the platform order: {"code":1,"msg":"success","data":
// {"nonce_str":..,"customer_order_no":..,"platform_order_no":..,"amount":..}}, or {"code":0,"msg":..}.
void gatewayOrder(Sandbox& sandbox, const httplib::Request& request, httplib::Response& response)
{
    answerJson(response, sandbox.db.transaction([&](Connection& db) -> nlohmann::json {
        const OrderRequest wanted = readOrderRequest(sandbox, db, request, kSmallestGatewayCents, true);
        if (!wanted.refusal.empty()) {
            return refusalJson(wanted.refusal);
        }
        const std::int64_t notReady = std::stoll(readMeta(db, "gateway_qr_not_ready").value_or("2"));
        const RechargeOrder made = createOrder(db, wanted.account->name, "gateway", wanted.amountCents,
                                               notReady, sandbox.clock.now());
        return {{"code", 1},
                {"msg", "success"},
                {"data",
                 {{"nonce_str", made.nonce},
                  {"customer_order_no", made.id},
                  {"platform_order_no", made.gatewayNo},
                  {"amount", formatCents(made.amountCents)}}}};
    }));
}

// GET "/qr_img.php?nonce_str=&customer_order_no=&platform_order_no=": {"code":1,"msg":"success",
// "data":{"code_url":<QR image address>}}; while not ready {"code":0,"msg":..,"data":{"code_url":""}};
// an unknown order {"code":0,"msg":"订单不存在"}.
void qrAddress(Sandbox& sandbox, const httplib::Request& request, httplib::Response& response)
{
    const Pairs params = Pairs::parse(queryOf(request));
    const std::string origin = originOf(request, sandbox.settings);
    answerJson(response, sandbox.db.transaction([&](Connection& db) -> nlohmann::json {
        const std::optional<RechargeOrder> found = findOrder(db, params.raw("customer_order_no"));
        if (!found || found->channel != "gateway" || found->nonce != params.raw("nonce_str") ||
            found->gatewayNo != params.raw("platform_order_no")) {
            return refusalJson("订单不存在");
        }
        if (found->qrNotReady > 0) {
            db.execute("UPDATE recharge_orders SET qr_not_ready = qr_not_ready - 1 WHERE id = ?",
                       {found->id});
            return {{"code", 0}, {"msg", "二维码生成中，请稍候"}, {"data", {{"code_url", ""}}}};
        }
        const std::string payment = paymentAddress(sandbox, origin, found->id, found->amountCents);
        return {{"code", 1},
                {"msg", "success"},
                {"data", {{"code_url", qrImageAddress(sandbox, origin, payment)}}}};
    }));
}

} // namespace

void mountPaymentGateway(httplib::Server& server, Sandbox& sandbox)
{
    const std::string path = basePath(sandbox.settings.platform.paymentGatewayBase);
    server.Post(literalPattern(path + "/sc_order.php"), serve(sandbox, kGatewayService, gatewayOrder));
    server.Get(literalPattern(path + "/qr_img.php"), serve(sandbox, kGatewayService, qrAddress));
}

} // namespace orvane::sandbox
