// Records: fund details (the ledger), SMS records (the numbers handed out) and the income and
// expense statistics. Answers are rows separated by "</br>", cells by "</td>", after a first
// piece "1", so that a page of one row still splits into two pieces; a page past the last one is
// that "1" alone.
#include "Amounts.h"
#include "Bytes.h"
#include "Database.h"
#include "DockingPool.h"
#include "Ledger.h"
#include "Paging.h"
#include "SandboxClock.h"
#include "areas/Areas.h"
#include "areas/Guarded.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvane::sandbox {

namespace {

// Rows per page of the fund details and the SMS records.
constexpr int kRecordPageSize = 20;
constexpr const char* kAllKinds = "全部";

// The days zxrq to zdrq ("YYYY-MM-DD", China time, both included) as [from, to) seconds; an
// empty date leaves its end open.
struct DateRange {
    std::int64_t from = INT64_MIN;
    std::int64_t to = INT64_MAX;
    bool valid = true;
    // The leading values of a statement followed by from and to.
    Values after(Values leading) const
    {
        leading.insert(leading.end(), {std::to_string(from), std::to_string(to)});
        return leading;
    }
};

DateRange dateRangeOf(const Pairs& params)
{
    DateRange range;
    for (const auto& [name, isEnd] : {std::pair{"zxrq", false}, std::pair{"zdrq", true}}) {
        const std::string text = params.text(name);
        if (text.empty()) {
            continue;
        }
        const std::optional<std::int64_t> start = chinaDayStart(text);
        if (!start) {
            range.valid = false;
        } else if (isEnd) {
            range.to = *start + 24 * 3600;
        } else {
            range.from = *start;
        }
    }
    return range;
}

constexpr std::string_view kRefusedDate = "0|日期格式错误";
constexpr std::string_view kRefusedKind = "0|类型参数错误";

std::string recordAnswer(const std::vector<std::string>& rows)
{
    std::vector<std::string> pieces{"1"};
    pieces.insert(pieces.end(), rows.begin(), rows.end());
    return joinTexts(pieces, "</br>");
}

// "?t=money": zh, mm, lx, zxrq, zdrq, page, key. Newest first: kind, amount, time, remark.
std::string fundDetails(Sandbox& sandbox, const Call& call)
{
    return withKeyedAccount(sandbox, call, [&](Connection& db, const Account& account) -> std::string {
        const std::string kind = call.params.text("lx");
        const DateRange range = dateRangeOf(call.params);
        if (kind != kAllKinds && !isLedgerKind(kind)) {
            return std::string(kRefusedKind);
        }
        if (!range.valid) {
            return std::string(kRefusedDate);
        }
        const Values values = range.after({account.name, kind == kAllKinds ? std::string() : kind});
        std::vector<std::string> rows;
        for (const Row& row : db.query("SELECT kind, amount_cents, at, reason FROM ledger"
                                       " WHERE account = ? AND (?2 = '' OR kind = ?2) AND at >= ? AND at < ?"
                                       " ORDER BY at DESC, id DESC" +
                                           pageOf(call.params, kRecordPageSize).clause(),
                                       values)) {
            rows.push_back(joinTexts({row.text(0), formatCents(row.integer(1)), chinaDateTime(row.integer(2)),
                                      answerCell(row.text(3))},
                                     "</td>"));
        }
        return recordAnswer(rows);
    });
}

// What the SMS record of a hold says when it has no SMS the account has read.
std::string holdRecord(const std::string& state, const std::string& message)
{
    if (state == "received") {
        return answerCell(message);
    }
    if (state == "waiting") {
        return "等待短信";
    }
    if (state == "released") {
        return "已释放";
    }
    return state == "blacklisted" ? "已加黑" : "超时未收到短信";
}

// "?u=getsms": zh, mm, sjh, zxrq, zdrq, page, key. Newest first: project name, number, amount
// charged, time taken, the SMS (or what became of the number).
std::string smsRecords(Sandbox& sandbox, const Call& call)
{
    return withKeyedAccount(sandbox, call, [&](Connection& db, const Account& account) -> std::string {
        const DateRange range = dateRangeOf(call.params);
        if (!range.valid) {
            return std::string(kRefusedDate);
        }
        const Values values = range.after({account.name, call.params.text("sjh")});
        std::vector<std::string> rows;
        for (const Row& row :
             db.query("SELECT p.name, h.phone, ifnull(h.charged_cents, 0), h.taken_at, h.state, "
                      "ifnull(h.message, '')"
                      " FROM holds h JOIN projects p ON p.id = h.project_id"
                      " WHERE h.account = ? AND instr(h.phone, ?) > 0 AND h.taken_at >= ? AND h.taken_at < ?"
                      " ORDER BY h.taken_at DESC, h.id DESC" +
                          pageOf(call.params, kRecordPageSize).clause(),
                      values)) {
            rows.push_back(joinTexts({answerCell(row.text(0)), row.text(1), formatCents(row.integer(2)),
                                      chinaDateTime(row.integer(3)), holdRecord(row.text(4), row.text(5))},
                                     "</td>"));
        }
        return recordAnswer(rows);
    });
}

// "?u=money": zh, mm, lx (收入 or 支出), zxrq, zdrq, key. Every ledger row of that kind with a
// project, oldest first, not paged: amount, description with the project in brackets.
std::string statistics(Sandbox& sandbox, const Call& call)
{
    return withKeyedAccount(sandbox, call, [&](Connection& db, const Account& account) -> std::string {
        const std::string kind = call.params.text("lx");
        const DateRange range = dateRangeOf(call.params);
        if (kind != kIncomeKind && kind != kSpendKind) {
            return std::string(kRefusedKind);
        }
        if (!range.valid) {
            return std::string(kRefusedDate);
        }
        const Values values = range.after({account.name, kind});
        std::vector<std::string> rows;
        for (const Row& row :
             db.query("SELECT abs(l.amount_cents), l.project_id, ifnull(p.name, '') FROM ledger l"
                      " LEFT JOIN projects p ON p.id = l.project_id"
                      " WHERE l.account = ? AND l.kind = ? AND l.project_id IS NOT NULL"
                      " AND l.at >= ? AND l.at < ? ORDER BY l.at, l.id",
                      values)) {
            const std::string project = answerCell(projectLabel(row.text(1), row.text(2)));
            const std::string description =
                kind == kSpendKind ? "使用了项目" + project : "用户操作项目" + project + "获得提成。";
            rows.push_back(formatCents(row.integer(0)) + "</td>" + description);
        }
        return recordAnswer(rows);
    });
}

} // namespace

void registerRecordsArea(Routes& routes)
{
    routes.add(Family::Form, "t=money", fundDetails);
    routes.add(Family::Form, "u=getsms", smsRecords);
    routes.add(Family::Form, "u=money", statistics);
}

} // namespace orvane::sandbox
