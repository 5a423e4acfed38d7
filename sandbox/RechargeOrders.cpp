#include "RechargeOrders.h"

#include "MoneyMoves.h"
#include "Random.h"
#include "SandboxClock.h"

#include <algorithm>
#include <cctype>

namespace orvane::sandbox {

namespace {

constexpr const char* kOrderColumns =
    "id, account, channel, amount_cents, state, ifnull(nonce, ''), ifnull(gateway_no, ''), qr_not_ready";

std::string randomNonce()
{
    std::string nonce = randomToken();
    std::transform(nonce.begin(), nonce.end(), nonce.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return nonce;
}

} // namespace

RechargeOrder createOrder(Connection& db, const std::string& account, std::string_view channel,
                          std::int64_t amountCents, std::int64_t qrNotReady, std::int64_t now)
{
    RechargeOrder order{"", account, std::string(channel), amountCents, "waiting", "", "", 0};
    if (channel == "gateway") {
        order.nonce = randomNonce();
        order.gatewayNo = "GW" + randomDigits(20);
        order.qrNotReady = qrNotReady;
    }
    // Six random digits make a clash within one second unlikely; a clash draws again.
    do {
        order.id = "CZ" + chinaTime(now, "%Y%m%d%H%M%S") + randomDigits(6);
    } while (findOrder(db, order.id));
    db.execute(
        "INSERT INTO recharge_orders (id, account, channel, amount_cents, state, created_at, nonce,"
        " gateway_no, qr_not_ready) VALUES (?, ?, ?, ?, 'waiting', ?, NULLIF(?, ''), NULLIF(?, ''), ?)",
        {order.id, account, order.channel, std::to_string(amountCents), std::to_string(now), order.nonce,
         order.gatewayNo, std::to_string(order.qrNotReady)});
    return order;
}

std::optional<RechargeOrder> findOrder(Connection& db, const std::string& id)
{
    const std::optional<Row> row =
        db.queryOne(std::string("SELECT ") + kOrderColumns + " FROM recharge_orders WHERE id = ?", {id});
    if (!row) {
        return std::nullopt;
    }
    return RechargeOrder{row->text(0), row->text(1), row->text(2), row->integer(3),
                         row->text(4), row->text(5), row->text(6), row->integer(7)};
}

Payment payOrder(Connection& db, const std::string& id, std::int64_t now)
{
    const std::optional<RechargeOrder> order = findOrder(db, id);
    if (!order) {
        return Payment::Unknown;
    }
    if (order->state == "paid") {
        return Payment::AlreadyPaid;
    }
    db.execute("UPDATE recharge_orders SET state = 'paid', paid_at = ? WHERE id = ?",
               {std::to_string(now), id});
    moveMoney(db, order->account, order->amountCents, kRechargeKind,
              (order->channel == "gateway" ? "大额通道 订单" : "扫码充值 订单") + id, now);
    return Payment::Paid;
}

} // namespace orvane::sandbox
