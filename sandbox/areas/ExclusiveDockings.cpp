// Exclusive dockings: the account's joined dockings, joining one by its code, pausing, resuming,
// annotating and deleting them, finding the docking of a number, releasing every number of a
// docking, and the take-card flag.
#include "Amounts.h"
#include "Auth.h"
#include "Bytes.h"
#include "Database.h"
#include "DockingPool.h"
#include "SandboxClock.h"
#include "areas/Areas.h"
#include "areas/Guarded.h"

#include <string>
#include <vector>

namespace orvane::sandbox {

namespace {

// "?u=vip": the joined dockings in the order they were joined, nine cells each (the join time
// last, so that an empty remark still makes a cell).
std::string listDockings(Sandbox& sandbox, const Call& call)
{
    return withKeyedAccount(sandbox, call, [&](Connection& db, const Account& account) {
        std::vector<std::string> rows;
        for (const Row& row :
             db.query("SELECT j.code, d.project_id, p.name, p.price_cents, d.price_cents, de.supplying,"
                      " j.running, d.kind, j.remark, j.joined_at FROM joined_dockings j"
                      " JOIN dockings d ON d.code = j.code JOIN projects p ON p.id = d.project_id"
                      " JOIN dealers de ON de.account = d.dealer WHERE j.account = ? ORDER BY j.seq",
                      {account.name})) {
            rows.push_back(joinTexts(
                {row.text(0), projectLabel(row.text(1), row.text(2)), formatCents(row.integer(3)),
                 formatCents(row.integer(4)), supplyText(row.integer(5) != 0),
                 row.integer(6) != 0 ? "已对接" : "已暂停", row.text(7) == "public" ? "公开对接" : "专属对接",
                 answerCell(row.text(8)), chinaDateTime(row.integer(9))},
                "</td></td>"));
        }
        return joinTexts(rows, "</br></br>");
    });
}

// "?u=addvip": zh, mm, djm, no key. Status words: -1 not logged in, -2 unknown code, -3 already
// joined; success holds a 1 and none of them.
std::string joinDocking(Sandbox& sandbox, const Call& call)
{
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account = accountByPasswordOnly(db, call.params);
        if (!account) {
            return "-1";
        }
        const std::string code = call.params.text("djm");
        if (!db.queryOne("SELECT 1 FROM dockings WHERE code = ?", {code})) {
            return "-2";
        }
        const std::int64_t joined = db.execute(
            "INSERT INTO joined_dockings (account, code, joined_at) VALUES (?, ?, ?) ON CONFLICT DO NOTHING",
            {account->name, code, std::to_string(sandbox.clock.now())});
        return joined > 0 ? "1|加入成功" : "-3";
    });
}

// "?u=xg_myvip": djm is the part of a code before its "-": pauses the account's dockings whose
// codes start with it (the dockings of that project).
std::string pauseProjectDockings(Sandbox& sandbox, const Call& call)
{
    return withKeyedAccount(sandbox, call, [&](Connection& db, const Account& account) -> std::string {
        const std::string prefix = call.params.text("djm");
        if (prefix.empty()) {
            return "0|对接码不能为空";
        }
        db.execute("UPDATE joined_dockings SET running = 0 WHERE account = ? AND substr(code, 1, ?) = ?",
                   {account.name, std::to_string(prefix.size() + 1), prefix + "-"});
        return "1|操作成功";
    });
}

// Runs change on the account's joined docking named by djm; refuses an unknown one.
template <typename Change> std::string changeJoined(Sandbox& sandbox, const Call& call, Change change)
{
    return withKeyedAccount(sandbox, call, [&](Connection& db, const Account& account) -> std::string {
        const std::string code = call.params.text("djm");
        if (!db.queryOne("SELECT 1 FROM joined_dockings WHERE account = ? AND code = ?",
                         {account.name, code})) {
            return "0|该对接不存在";
        }
        return change(db, account.name, code);
    });
}

// "?u=xg_vip": zt 1 resumes, 0 pauses.
std::string setDockingState(Sandbox& sandbox, const Call& call)
{
    return changeJoined(
        sandbox, call, [&](Connection& db, const std::string& account, const std::string& code) {
            const std::string state = call.params.raw("zt");
            if (state != "0" && state != "1") {
                return std::string("0|状态参数错误");
            }
            db.execute("UPDATE joined_dockings SET running = ? WHERE account = ? AND code = ?",
                       {state, account, code});
            return std::string(state == "1" ? "1|已恢复对接" : "1|已暂停对接");
        });
}

// "?u=bz_vip": the remark bz, kept as sent.
std::string setRemark(Sandbox& sandbox, const Call& call)
{
    return changeJoined(sandbox, call,
                        [&](Connection& db, const std::string& account, const std::string& code) {
                            db.execute("UPDATE joined_dockings SET remark = ? WHERE account = ? AND code = ?",
                                       {call.params.text("bz"), account, code});
                            return std::string("1|修改成功");
                        });
}

// "?u=delvip": leaves the docking; its numbers go back to the account's ordinary pool.
std::string deleteDocking(Sandbox& sandbox, const Call& call)
{
    return changeJoined(
        sandbox, call, [](Connection& db, const std::string& account, const std::string& code) {
            db.execute("DELETE FROM joined_dockings WHERE account = ? AND code = ?", {account, code});
            return std::string("1|删除成功");
        });
}

// "?u=getvipid": sjh is a number the account took; the answer is the bare code of the docking
// it came through. Refusals hold no "-", which the client takes for a code.
std::string dockingOfNumber(Sandbox& sandbox, const Call& call)
{
    return withKeyedAccount(sandbox, call, [&](Connection& db, const Account& account) -> std::string {
        const std::optional<Row> row =
            db.queryOne("SELECT dh.code FROM holds h JOIN docking_holds dh ON dh.hold_id = h.id"
                        " WHERE h.account = ? AND h.phone = ? ORDER BY h.id DESC LIMIT 1",
                        {account.name, call.params.text("sjh")});
        return row ? row->text(0) : "0|未查询到该号码的对接码";
    });
}

// "?u=newqx": zh, mm, qx, no key: whether the account takes platform numbers when its dockings
// have none.
std::string setTakeCard(Sandbox& sandbox, const Call& call)
{
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account = accountByPasswordOnly(db, call.params);
        if (!account) {
            return std::string(kRefusedKey);
        }
        const std::string flag = call.params.raw("qx");
        if (flag != "0" && flag != "1") {
            return "0|参数错误";
        }
        db.execute("UPDATE accounts SET take_card = ? WHERE name = ?", {flag, account->name});
        return "1|设置成功";
    });
}

// Action "cancelAllRecvvip": token, uid = a docking code. Releases the account's waiting numbers
// that came through the docking.
std::string releaseDockingNumbers(Sandbox& sandbox, const Call& call)
{
    return withTokenAccount(sandbox, call, [&](Connection& db, const Account& account) -> std::string {
        const std::string code = call.params.text("uid");
        const bool known =
            db.queryOne("SELECT 1 FROM joined_dockings WHERE account = ? AND code = ?"
                        " UNION SELECT 1 FROM docking_holds dh JOIN holds h ON h.id = dh.hold_id"
                        " WHERE h.account = ? AND dh.code = ?",
                        {account.name, code, account.name, code})
                .has_value();
        if (!known) {
            return "0|该对接不存在";
        }
        const std::int64_t released = db.execute(
            "UPDATE holds SET state = 'released', ended_at = ? WHERE account = ? AND state = 'waiting'"
            " AND id IN (SELECT hold_id FROM docking_holds WHERE code = ?)",
            {std::to_string(sandbox.clock.now()), account.name, code});
        if (released == 0) {
            return "0|该对接下没有占用中的号码";
        }
        return "1|释放成功，共释放" + std::to_string(released) + "个号码";
    });
}

} // namespace

void registerExclusiveDockingsArea(Routes& routes)
{
    routes.add(Family::Form, "u=vip", listDockings);
    routes.add(Family::Form, "u=addvip", joinDocking);
    routes.add(Family::Form, "u=xg_myvip", pauseProjectDockings);
    routes.add(Family::Form, "u=xg_vip", setDockingState);
    routes.add(Family::Form, "u=bz_vip", setRemark);
    routes.add(Family::Form, "u=delvip", deleteDocking);
    routes.add(Family::Form, "u=getvipid", dockingOfNumber);
    routes.add(Family::Form, "u=newqx", setTakeCard);
    routes.add(Family::Action, "cancelAllRecvvip", releaseDockingNumbers);
}

} // namespace orvane::sandbox
