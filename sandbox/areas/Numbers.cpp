// Numbers area: taking numbers, reading their SMS, releasing and blacklisting them. A number is
// charged when its SMS is handed out.
#include "Auth.h"
#include "Catalogue.h"
#include "Database.h"
#include "DockingPool.h"
#include "Ledger.h"
#include "Referral.h"
#include "SandboxClock.h"
#include "Settings.h"
#include "SmsTraffic.h"
#include "areas/Areas.h"
#include "areas/Guarded.h"
#include "areas/NumberFilter.h"

#include <string>

namespace orvane::sandbox {

namespace {

// Numbers one account may hold waiting at the same time.
constexpr int kMostWaiting = 20;

std::string locationText(const std::string& province, const std::string& city)
{
    return province == city ? province : province + " " + city;
}

std::string takenAnswer(Connection& db, const std::string& holdId)
{
    const Row row = *db.queryOne("SELECT h.phone, n.province, n.city FROM holds h"
                                 " JOIN numbers n ON n.phone = h.phone WHERE h.id = ?",
                                 {holdId});
    return "1|" + row.text(0) + "|" + locationText(row.text(1), row.text(2)) + "|" + holdId;
}

std::string take(Sandbox& sandbox, Connection& db, const Account& account, const Project& project,
                 const std::string& phone)
{
    const std::int64_t now = sandbox.clock.now();
    db.execute(
        "INSERT INTO holds (phone, account, project_id, state, taken_at, sms_due_at)"
        " VALUES (?, ?, ?, 'waiting', ?, ?)",
        {phone, account.name, project.id, std::to_string(now), std::to_string(sandbox.sms.dueAt(now))});
    const std::int64_t holdId = db.lastInsertId();
    linkDockingHold(db, holdId, account.name, project.id, phone);
    return takenAnswer(db, std::to_string(holdId));
}

bool isInPool(Connection& db, const std::vector<NumberPool>& pools, const std::string& phone)
{
    for (const NumberPool& pool : pools) {
        Values values{phone};
        values.insert(values.end(), pool.values.begin(), pool.values.end());
        if (db.queryOne("SELECT 1 FROM numbers n WHERE n.phone = ?" + pool.condition, values)) {
            return true;
        }
    }
    return false;
}

bool isBlacklisted(Connection& db, const Account& account, const Project& project, const std::string& phone)
{
    return db
        .queryOne("SELECT 1 FROM blacklist WHERE account = ? AND phone = ? AND project_id IN (?, 0)",
                  {account.name, phone, project.id})
        .has_value();
}

std::string takeParticular(Sandbox& sandbox, Connection& db, const Account& account, const Project& project,
                           const std::string& phone)
{
    if (!db.queryOne("SELECT 1 FROM numbers WHERE phone = ?", {phone})) {
        return "0|该号码不存在";
    }
    if (isBlacklisted(db, account, project, phone)) {
        return "0|该号码已被你加入黑名单";
    }
    if (const std::optional<Row> waiting = db.queryOne(
            "SELECT id, account, project_id FROM holds WHERE phone = ? AND state = 'waiting'", {phone})) {
        // Asking again for a number one already holds for the project gives that same hold.
        if (waiting->text(1) == account.name && waiting->text(2) == project.id) {
            return takenAnswer(db, waiting->text(0));
        }
        return "0|该号码正在被占用";
    }
    if (!isInPool(db, numberPoolsFor(db, account, project.id), phone)) {
        return "0|该号码不在你可取的号码范围内";
    }
    return take(sandbox, db, account, project, phone);
}

std::string takeAny(Sandbox& sandbox, Connection& db, const Account& account, const Project& project,
                    const NumberFilter& filter)
{
    // Free numbers of the first pool that has one, matching the filter, which the account has
    // neither blacklisted nor already used for this project.
    for (const NumberPool& pool : numberPoolsFor(db, account, project.id)) {
        Values values = filter.values;
        values.insert(values.end(), pool.values.begin(), pool.values.end());
        values.insert(values.end(), {account.name, project.id, account.name, project.id});
        const std::optional<Row> pick = db.queryOne(
            "SELECT n.phone FROM numbers n WHERE 1" + filter.conditions + pool.condition +
                " AND NOT EXISTS (SELECT 1 FROM holds h WHERE h.phone = n.phone AND h.state = 'waiting')"
                " AND NOT EXISTS (SELECT 1 FROM blacklist b WHERE b.phone = n.phone AND b.account = ?"
                " AND b.project_id IN (?, 0))"
                " AND NOT EXISTS (SELECT 1 FROM holds u WHERE u.phone = n.phone AND u.account = ? AND "
                "u.project_id = ?"
                " AND u.state = 'received')"
                " ORDER BY random() LIMIT 1",
            values);
        if (pick) {
            return take(sandbox, db, account, project, pick->text(0));
        }
    }
    return "0|暂无可用号码，请稍后再试";
}

// "getPhone": sid, token, qx, optional operator and region choices, optional particular phone.
std::string getPhone(Sandbox& sandbox, const Call& call)
{
    return withTokenAccount(sandbox, call, [&](Connection& db, const Account& account) -> std::string {
        const std::optional<Project> project = findProject(db, call.params.raw("sid"));
        if (!project) {
            return "0|项目不存在，请检查项目ID";
        }
        if (project->kind != kReceiveKind) {
            return "0|该项目不是收码项目";
        }
        if (account.balanceCents < project->priceCents) {
            return "0|余额不足，请充值后再取";
        }
        const Row waiting = *db.queryOne("SELECT count(*) FROM holds WHERE account = ? AND state = 'waiting'",
                                         {account.name});
        const std::string phone = call.params.raw("phone");
        if (waiting.integer(0) >= kMostWaiting) {
            return "0|同时占用已达上限，请先释放后再取";
        }
        if (!phone.empty()) {
            return takeParticular(sandbox, db, account, *project, phone);
        }
        const NumberFilter filter = numberFilterOf(call.params);
        if (!filter.refusal.empty()) {
            return filter.refusal;
        }
        return takeAny(sandbox, db, account, *project, filter);
    });
}

// "getMessage": sid, phone, token. Hands out the SMS of the account's latest hold of the number,
// charging the project's price the first time.
std::string getMessage(Sandbox& sandbox, const Call& call)
{
    return withTokenAccount(sandbox, call, [&](Connection& db, const Account& account) -> std::string {
        const std::string sid = call.params.raw("sid");
        const std::optional<Row> hold =
            db.queryOne("SELECT h.id, h.state, h.message, h.delivered_at IS NOT NULL, p.price_cents, p.id, "
                        "p.name FROM holds h"
                        " JOIN projects p ON p.id = h.project_id"
                        " WHERE h.account = ? AND h.phone = ? AND (? = '' OR CAST(h.project_id AS TEXT) = ?)"
                        " ORDER BY h.id DESC LIMIT 1",
                        {account.name, call.params.raw("phone"), sid, sid});
        if (!hold) {
            return "0|没有该号码的取号记录";
        }
        const std::string& state = hold->text(1);
        if (state == "received") {
            return "1|" + hold->text(2);
        }
        if (state != "waiting") {
            return "0|该号码已释放";
        }
        if (hold->integer(3) == 0) {
            return "0|尚未收到短信，请稍后再试";
        }
        const std::int64_t now = sandbox.clock.now();
        const std::string projectId = hold->text(5);
        const LedgerEntry charge{
            account.name,
            -hold->integer(4),
            kSpendKind,
            "使用了项目" + projectLabel(projectId, hold->text(6)) + "，号码" + call.params.raw("phone"),
            now,
            projectId};
        if (!addLedgerRow(db, charge)) {
            return "0|余额不足，请充值后获取短信";
        }
        payDealer(db, hold->text(0), projectId, now);
        db.execute("UPDATE holds SET state = 'received', charged_cents = ?, ended_at = ? WHERE id = ?",
                   {hold->text(4), std::to_string(now), hold->text(0)});
        creditReferralRebate(db, account.name, hold->integer(4), now);
        return "1|" + hold->text(2);
    });
}

// "cancelRecv": token, phone, sid. Gives one waiting number back.
std::string cancelRecv(Sandbox& sandbox, const Call& call)
{
    return withTokenAccount(sandbox, call, [&](Connection& db, const Account& account) -> std::string {
        const std::string sid = call.params.raw("sid");
        const std::int64_t released = db.execute(
            "UPDATE holds SET state = 'released', ended_at = ? WHERE account = ? AND phone = ?"
            " AND state = 'waiting' AND (? = '' OR CAST(project_id AS TEXT) = ?)",
            {std::to_string(sandbox.clock.now()), account.name, call.params.raw("phone"), sid, sid});
        return released > 0 ? "1|释放成功" : "0|该号码不在占用中";
    });
}

// "cancelAllRecv": token. Gives every waiting number of the account back.
std::string cancelAllRecv(Sandbox& sandbox, const Call& call)
{
    return withTokenAccount(sandbox, call, [&](Connection& db, const Account& account) -> std::string {
        const std::int64_t released = db.execute(
            "UPDATE holds SET state = 'released', ended_at = ? WHERE account = ? AND state = 'waiting'",
            {std::to_string(sandbox.clock.now()), account.name});
        return released > 0 ? "1|操作成功" : "0|没有可以释放的号码";
    });
}

// "addBlacklist": sid, phone, token. The account never gets the number again for the project
// (for every project when sid is empty); a waiting hold of it ends.
std::string addBlacklist(Sandbox& sandbox, const Call& call)
{
    return withTokenAccount(sandbox, call, [&](Connection& db, const Account& account) -> std::string {
        const std::string phone = call.params.raw("phone");
        if (!db.queryOne("SELECT 1 FROM numbers WHERE phone = ?", {phone})) {
            return "0|该号码不存在";
        }
        const std::string sid = call.params.raw("sid");
        std::string projectId = "0";
        if (!sid.empty()) {
            const std::optional<Project> project = findProject(db, sid);
            if (!project) {
                return "0|项目不存在";
            }
            projectId = project->id;
        }
        const std::string now = std::to_string(sandbox.clock.now());
        db.execute("INSERT INTO blacklist (account, project_id, phone, added_at) VALUES (?, ?, ?, ?)"
                   " ON CONFLICT DO NOTHING",
                   {account.name, projectId, phone, now});
        db.execute("UPDATE holds SET state = 'blacklisted', ended_at = ? WHERE account = ? AND phone = ?"
                   " AND state = 'waiting'",
                   {now, account.name, phone});
        return "1|加黑成功";
    });
}

} // namespace

void registerNumbersArea(Routes& routes)
{
    routes.add(Family::Action, "getPhone", getPhone);
    routes.add(Family::Action, "getMessage", getMessage);
    routes.add(Family::Action, "cancelRecv", cancelRecv);
    routes.add(Family::Action, "cancelAllRecv", cancelAllRecv);
    routes.add(Family::Action, "addBlacklist", addBlacklist);
}

} // namespace orvane::sandbox
