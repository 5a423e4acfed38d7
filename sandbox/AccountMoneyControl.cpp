// Control actions of registration, recharge, member levels, referral, OpenID binding and the
// outside services (see Control.h for the shared rules).
#include "Amounts.h"
#include "Auth.h"
#include "Bytes.h"
#include "Control.h"
#include "Database.h"
#include "OpenIds.h"
#include "RechargeOrders.h"
#include "Routes.h"
#include "SandboxClock.h"
#include "Schema.h"
#include "services/Services.h"

#include <httplib.h>

#include <charconv>
#include <optional>

namespace orvane::sandbox {

namespace {

std::optional<std::int64_t> countParam(const Pairs& params, std::string_view name, std::int64_t most)
{
    const std::string text = params.raw(name);
    std::int64_t value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || stop != text.data() + text.size() || value < 0 ||
        value > most) {
        return std::nullopt;
    }
    return value;
}

// POST /control/registration  open=1|0
void registration(Sandbox& sandbox, const httplib::Request& request, httplib::Response& response)
{
    const std::string open = controlParams(request).raw("open");
    if (open != "1" && open != "0") {
        reply(response, 400, "registration needs open=1 or open=0");
        return;
    }
    sandbox.db.transaction(
        [&](Connection& db) { writeMeta(db, "registration_closed", open == "1" ? "0" : "1"); });
    reply(response, 200, open == "1" ? "registration open" : "registration closed");
}

// POST /control/pay  order=ID
void pay(Sandbox& sandbox, const httplib::Request& request, httplib::Response& response)
{
    const std::string id = controlParams(request).raw("order");
    if (id.empty()) {
        reply(response, 400, "pay needs order");
        return;
    }
    const auto [payment, balance] = sandbox.db.transaction([&](Connection& db) {
        const Payment result = payOrder(db, id, sandbox.clock.now());
        const std::optional<RechargeOrder> order = findOrder(db, id);
        const std::optional<Account> account = order ? findAccount(db, order->account) : std::nullopt;
        return std::pair(result,
                         account ? account->name + " balance " + formatCents(account->balanceCents) : "");
    });
    switch (payment) {
    case Payment::Paid:
        return reply(response, 200, "paid " + id + ": " + balance);
    case Payment::AlreadyPaid:
        return reply(response, 409, id + " was paid before");
    case Payment::Unknown:
        return reply(response, 404, "no order " + id);
    }
}

// POST /control/fail  service=NAME times=N
void fail(Sandbox& sandbox, const httplib::Request& request, httplib::Response& response)
{
    const Pairs params = controlParams(request);
    const std::string service = params.raw("service");
    const std::optional<std::int64_t> times = countParam(params, "times", 1000000);
    if (!isServiceName(service) || !times) {
        reply(response, 400,
              "fail needs service=recharge|gateway|qrimage|broker|openid|shortener|apidoc and "
              "times=0..1000000");
        return;
    }
    setFailures(sandbox, service, *times);
    reply(response, 200, service + " fails the next " + std::to_string(*times) + " requests");
}

// POST /control/qr-not-ready  times=N
void qrNotReady(Sandbox& sandbox, const httplib::Request& request, httplib::Response& response)
{
    const std::optional<std::int64_t> times = countParam(controlParams(request), "times", 100);
    if (!times) {
        reply(response, 400, "qr-not-ready needs times=0..100");
        return;
    }
    sandbox.db.transaction(
        [&](Connection& db) { writeMeta(db, "gateway_qr_not_ready", std::to_string(*times)); });
    reply(response, 200, "new gateway orders answer not ready " + std::to_string(*times) + " times");
}

// POST /control/bind-openid  account=NAME [openid=ID]
void bind(Sandbox& sandbox, const httplib::Request& request, httplib::Response& response)
{
    const Pairs params = controlParams(request);
    const std::string openid = params.has("openid") ? params.raw("openid") : newOpenId();
    if (!isOpenId(openid)) {
        reply(response, 400, "openid must be 1 to 64 letters, digits, - or _");
        return;
    }
    const bool known = sandbox.db.transaction([&](Connection& db) {
        const std::optional<Account> account = findAccount(db, params.raw("account"));
        if (account) {
            bindOpenId(db, account->name, openid, sandbox.clock.now());
        }
        return account.has_value();
    });
    if (!known) {
        reply(response, 404, "no account " + params.raw("account"));
        return;
    }
    reply(response, 200, "bound " + openid + " to " + params.raw("account"));
}

// POST /control/level  account=NAME level=LEVEL (a level of the level table)
void level(Sandbox& sandbox, const httplib::Request& request, httplib::Response& response)
{
    const Pairs params = controlParams(request);
    const std::string account = params.raw("account");
    const std::string wanted = params.raw("level");
    const int status = sandbox.db.transaction([&](Connection& db) {
        if (!findAccount(db, account)) {
            return 404;
        }
        if (!db.queryOne("SELECT 1 FROM levels WHERE name = ?", {wanted})) {
            return 400;
        }
        db.execute("UPDATE accounts SET level = ? WHERE name = ?", {wanted, account});
        return 200;
    });
    reply(response, status,
          status == 200   ? account + " is " + wanted
          : status == 404 ? "no account " + account
                          : "no level " + wanted);
}

// POST /control/referral  account=NAME referrer=NAME
void referral(Sandbox& sandbox, const httplib::Request& request, httplib::Response& response)
{
    const Pairs params = controlParams(request);
    const std::string account = params.raw("account");
    const std::string referrer = params.raw("referrer");
    if (account == referrer) {
        reply(response, 400, "referral needs two different accounts");
        return;
    }
    const bool known = sandbox.db.transaction([&](Connection& db) {
        if (!findAccount(db, account) || !findAccount(db, referrer)) {
            return false;
        }
        db.execute(
            "INSERT INTO profiles (account, qq, email, question, answer_hash, referrer)"
            " VALUES (?, '', '', '', '', ?) ON CONFLICT (account) DO UPDATE SET referrer = excluded.referrer",
            {account, referrer});
        return true;
    });
    if (!known) {
        reply(response, 404, "both accounts must exist");
        return;
    }
    reply(response, 200, account + " referred by " + referrer);
}

std::string lines(Connection& db, std::string_view kind, std::string_view sql, const Values& values = {})
{
    std::string text;
    for (const Row& row : db.query(sql, values)) {
        std::vector<std::string> cells;
        for (const std::string& value : row.values) {
            cells.push_back(cell(value));
        }
        text += std::string(kind) + "\t" + joinTexts(cells, "\t") + "\n";
    }
    return text;
}

// GET /control/received [service=NAME]: what the outside services received, oldest first.
void received(Sandbox& sandbox, const httplib::Request& request, httplib::Response& response)
{
    const std::string service = controlParams(request).raw("service");
    answer(response, 200, sandbox.db.transaction([&](Connection& db) {
        return lines(db, "request",
                     "SELECT id, service, method, target, body FROM service_requests"
                     " WHERE ? = '' OR service = ? ORDER BY id",
                     {service, service});
    }));
}

// GET /control/money: registration, orders, OpenIDs, referrals, rebates and withdrawals.
void money(Sandbox& sandbox, const httplib::Request&, httplib::Response& response)
{
    answer(response, 200, sandbox.db.transaction([&](Connection& db) {
        return "registration\t" +
               std::string(readMeta(db, "registration_closed").value_or("0") == "1" ? "closed" : "open") +
               "\n" +
               lines(db, "order",
                     "SELECT id, account, channel, printf('%d.%02d', amount_cents / 100, amount_cents % "
                     "100), state"
                     " FROM recharge_orders ORDER BY created_at, id") +
               lines(db, "openid",
                     "SELECT account, ifnull(openid, ''), confirmed FROM openids ORDER BY account") +
               lines(db, "referral",
                     "SELECT account, referrer FROM profiles WHERE referrer IS NOT NULL ORDER BY account") +
               lines(db, "rebate",
                     "SELECT id, account, from_account, printf('%d.%02d', amount_cents / 100, amount_cents % "
                     "100),"
                     " note FROM rebates ORDER BY id") +
               lines(db, "withdrawal",
                     "SELECT id, account, printf('%d.%02d', amount_cents / 100, amount_cents % 100),"
                     " printf('%d.%04d', fee_units / 10000, fee_units % 10000), openid, status"
                     " FROM withdrawals ORDER BY id");
    }));
}

} // namespace

void mountAccountMoneyControl(httplib::Server& server, Sandbox& sandbox)
{
    server.Post("/control/registration", loopbackOnly(sandbox, registration));
    server.Post("/control/pay", loopbackOnly(sandbox, pay));
    server.Post("/control/fail", loopbackOnly(sandbox, fail));
    server.Post("/control/qr-not-ready", loopbackOnly(sandbox, qrNotReady));
    server.Post("/control/bind-openid", loopbackOnly(sandbox, bind));
    server.Post("/control/level", loopbackOnly(sandbox, level));
    server.Post("/control/referral", loopbackOnly(sandbox, referral));
    server.Get("/control/received", loopbackOnly(sandbox, received));
    server.Get("/control/money", loopbackOnly(sandbox, money));
}

} // namespace orvane::sandbox
