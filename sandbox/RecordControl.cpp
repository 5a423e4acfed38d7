// Control calls of the records and submissions: seeding many records for an account (to page
// through and export them), listing project submissions and approving one into the catalogue.
#include "Amounts.h"
#include "Auth.h"
#include "Catalogue.h"
#include "Control.h"
#include "DockingPool.h"
#include "Ledger.h"
#include "Routes.h"
#include "SandboxClock.h"
#include "SmsTraffic.h"
#include "Wire.h"

#include <algorithm>
#include <regex>
#include <string>

namespace orvane::sandbox {

namespace {

constexpr int kMostSeeded = 10000;
constexpr int kLongestSpacing = 86400;
constexpr std::int64_t kFirstSubmittedProject = 3001;

// A whole number from low to high, or nullopt.
std::optional<int> numberIn(const std::string& text, int low, int high)
{
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int value = std::stoi(text);
    return value >= low && value <= high ? std::optional(value) : std::nullopt;
}

// A seeded fund row of a kind: its amount and remark.
struct SeededFund {
    std::int64_t amountCents;
    std::string remark;
    bool withProject;
};

SeededFund seededFund(std::string_view kind, const Project& project, int serial)
{
    const std::string label = projectLabel(project.id, project.name);
    if (kind == kSpendKind) {
        return {-project.priceCents, "使用了项目" + label, true};
    }
    if (kind == kIncomeKind) {
        return {project.priceCents / 2, "用户操作项目" + label + "获得提成。", true};
    }
    const std::int64_t amount = kind == "充值" ? 1000 : kind == "提现" ? -500 : kind == "转出" ? -100 : 100;
    return {amount, std::string(kind) + "（演示记录" + std::to_string(serial) + "）", false};
}

// POST seed: account, records (fund or sms), count (1 to 10000), and optionally kind (a ledger
// kind; default each kind in turn), project (default 1001), spacing (seconds between rows,
// default 60). Rows go back in time from now; balances do not move.
ControlReply seedRecords(Sandbox& sandbox, const Pairs& params)
{
    const std::string records = params.raw("records");
    const std::optional<int> count = numberIn(params.raw("count"), 1, kMostSeeded);
    const std::optional<int> spacing =
        params.has("spacing") ? numberIn(params.raw("spacing"), 1, kLongestSpacing) : std::optional(60);
    const std::string kind = params.raw("kind");
    if ((records != "fund" && records != "sms") || !count || !spacing ||
        (!kind.empty() && !isLedgerKind(kind))) {
        return {400, "seed needs records=fund|sms, count=1.." + std::to_string(kMostSeeded) +
                         ", optional kind (a ledger kind), project, spacing=1.." +
                         std::to_string(kLongestSpacing)};
    }
    const std::string account = params.raw("account");
    return sandbox.db.transaction([&](Connection& db) -> ControlReply {
        if (!findAccount(db, account)) {
            return {404, "no account " + account};
        }
        const std::optional<Project> project =
            findProject(db, params.has("project") ? params.raw("project") : "1001");
        if (!project || (records == "sms" && project->kind != kReceiveKind)) {
            return {404, "no such project (sms records need a receive project)"};
        }
        const std::vector<Row> numbers = db.query(
            "SELECT phone FROM numbers WHERE phone NOT IN (SELECT phone FROM dealer_numbers) ORDER BY phone");
        const std::int64_t now = sandbox.clock.now();
        for (int i = 0; i < *count; ++i) {
            const std::int64_t at = now - static_cast<std::int64_t>(i) * *spacing;
            if (records == "fund") {
                const std::string_view rowKind = kind.empty() ? kLedgerKinds[i % kLedgerKinds.size()] : kind;
                const SeededFund fund = seededFund(rowKind, *project, i + 1);
                db.execute("INSERT INTO ledger (account, amount_cents, balance_after_cents, reason, at, "
                           "kind, project_id)"
                           " SELECT name, ?, balance_cents, ?, ?, ?, ? FROM accounts WHERE name = ?",
                           {std::to_string(fund.amountCents), fund.remark, std::to_string(at),
                            std::string(rowKind), fund.withProject ? project->id : std::string(), account});
                continue;
            }
            const std::string phone = numbers[static_cast<std::size_t>(i) % numbers.size()].text(0);
            const Sms sms = composeSms(project->smsTemplate, project->codeLength, phone, at);
            const std::string when = std::to_string(at);
            db.execute(
                "INSERT INTO holds (phone, account, project_id, state, taken_at, sms_due_at, message, code,"
                " delivered_at, charged_cents, ended_at) VALUES (?, ?, ?, 'received', ?, ?, ?, ?, ?, ?, ?)",
                {phone, account, project->id, when, when, sms.text, sms.code, when,
                 std::to_string(project->priceCents), when});
        }
        return {200, "seeded " + std::to_string(*count) + " " + records + " records for " + account};
    });
}

// GET submissions: one line per submission, oldest first.
ControlReply listSubmissions(Sandbox& sandbox, const Pairs&)
{
    return sandbox.db.transaction([&](Connection& db) {
        std::string text;
        for (const Row& row : db.query("SELECT id, account, kind, name, site, state, ifnull(project_id, ''),"
                                       " sample, features, send_content, mobile_targets, unicom_targets,"
                                       " telecom_targets FROM submissions ORDER BY id")) {
            std::vector<std::string> cells{"submission"};
            cells.insert(cells.end(), row.values.begin(), row.values.end());
            text += controlLine(cells);
        }
        return ControlReply{200, text};
    });
}

// A receive project's SMS template from its sample: the first run of four or more digits is the
// code.
std::pair<std::string, int> templateOf(const std::string& sample)
{
    static const std::regex code("[0-9]{4,9}");
    std::smatch found;
    if (!std::regex_search(sample, found, code)) {
        return {sample, 6};
    }
    return {found.prefix().str() + "{code}" + found.suffix().str(), static_cast<int>(found.length())};
}

// POST approve: id, price (yuan, default 0.50). The submission becomes a catalogue project.
ControlReply approveSubmission(Sandbox& sandbox, const Pairs& params)
{
    const std::optional<std::int64_t> price =
        parseAmount(params.has("price") ? params.raw("price") : "0.50", 2);
    if (!price || *price <= 0) {
        return {400, "price must be a positive amount in yuan with at most two decimals"};
    }
    return sandbox.db.transaction([&](Connection& db) -> ControlReply {
        const std::optional<Row> row = db.queryOne(
            "SELECT kind, name, site, sample, state FROM submissions WHERE id = CAST(? AS INTEGER)",
            {params.raw("id")});
        if (!row) {
            return {404, "no submission " + params.raw("id")};
        }
        if (row->text(4) != "pending") {
            return {409, "submission " + params.raw("id") + " is already approved"};
        }
        const bool receive = row->text(0) == kReceiveKind;
        const auto [smsTemplate, codeLength] =
            receive ? templateOf(row->text(3)) : std::pair<std::string, int>{"", 0};
        const std::string id =
            db.queryOne("SELECT max(ifnull(max(id), 0) + 1, CAST(? AS INTEGER)) FROM projects",
                        {std::to_string(kFirstSubmittedProject)})
                ->text(0);
        db.execute(
            "INSERT INTO projects (id, name, price_cents, kind, description, sms_template, code_length)"
            " VALUES (?, ?, ?, ?, ?, ?, ?)",
            {id, row->text(1), std::to_string(*price), row->text(0), row->text(2), smsTemplate,
             std::to_string(codeLength)});
        db.execute("UPDATE submissions SET state = 'approved', project_id = ? WHERE id = CAST(? AS INTEGER)",
                   {id, params.raw("id")});
        return {200, "project " + id};
    });
}

} // namespace

void mountRecordControls(httplib::Server& server, Sandbox& sandbox)
{
    addControl(server, sandbox, ControlMethod::Post, "seed", seedRecords);
    addControl(server, sandbox, ControlMethod::Get, "submissions", listSubmissions);
    addControl(server, sandbox, ControlMethod::Post, "approve", approveSubmission);
}

} // namespace orvane::sandbox
