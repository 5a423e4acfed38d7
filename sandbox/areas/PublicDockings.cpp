// Public dockings: the paged public list, the markup rule and the project search of the request
// window (both signed), and users' requests that dealers offer a public docking for a project.
#include "Amounts.h"
#include "Auth.h"
#include "Bytes.h"
#include "Catalogue.h"
#include "Database.h"
#include "DockingPool.h"
#include "MarkupRule.h"
#include "Paging.h"
#include "PublicSignature.h"
#include "SandboxClock.h"
#include "Settings.h"
#include "areas/Areas.h"
#include "areas/Guarded.h"

#include <string>
#include <vector>

namespace orvane::sandbox {

namespace {

// Public dockings per page of the list.
constexpr int kPublicPageSize = 10;
// A project asked for again within this time is answered -1.
constexpr std::int64_t kRequestQuietSeconds = 10 * 60;
constexpr std::string_view kRefusedSignature = "0|签名验证失败";

// Sealed "u=vip1": optional xmid, page. Newest first; six cells a row; an empty page is empty.
std::string publicList(Sandbox& sandbox, const Call& call)
{
    return withKeyedAccount(sandbox, call, [&](Connection& db, const Account&) {
        const std::string projectId = call.params.lenientText("xmid");
        std::vector<std::string> rows;
        for (const Row& row :
             db.query("SELECT d.project_id, p.name, d.code, d.price_cents, de.supplying, d.created_at"
                      " FROM dockings d JOIN projects p ON p.id = d.project_id"
                      " JOIN dealers de ON de.account = d.dealer"
                      " WHERE d.kind = 'public' AND (?1 = '' OR CAST(d.project_id AS TEXT) = ?1)"
                      " ORDER BY d.created_at DESC, d.code" +
                          pageOf(call.params, kPublicPageSize).clause(),
                      {projectId})) {
            rows.push_back(joinTexts({row.text(0), row.text(1), row.text(2), formatCents(row.integer(3)),
                                      supplyText(row.integer(4) != 0), chinaDateTime(row.integer(5))},
                                     "</td></td>"));
        }
        return joinTexts(rows, "</br></br>");
    });
}

// The signature under the configured key, over the base this request was sent to.
bool isSigned(const Sandbox& sandbox, const Call& call)
{
    const PlatformConfig& platform = sandbox.settings.platform;
    const std::string base = call.origin + sandbox.settings.accountPath;
    return call.params.raw(platform.publicSignatureKey) ==
           publicSignature(platform, base, call.params.raw("zh"));
}

// Form "?s=getxp&<key>=<signature>", body zh: "1", mode, addend, percentage, threshold.
std::string markupRule(Sandbox& sandbox, const Call& call)
{
    if (!isSigned(sandbox, call)) {
        return std::string(kRefusedSignature);
    }
    const MarkupRule rule = sandbox.db.transaction([](Connection& db) { return readMarkupRule(db); });
    return joinTexts({"1", rule.mode, rule.addend, rule.percentage, rule.threshold}, "</br>");
}

// Form "?s=shop&<key>=<signature>", body gjc, zh: "1", then one "[id]name(price)" piece per
// receive project that matches, by id.
std::string projectSearch(Sandbox& sandbox, const Call& call)
{
    if (!isSigned(sandbox, call)) {
        return std::string(kRefusedSignature);
    }
    return sandbox.db.transaction([&](Connection& db) {
        std::vector<std::string> pieces{"1"};
        for (const Row& row : db.query(std::string("SELECT p.id, p.name, p.price_cents FROM projects p"
                                                   " WHERE p.kind = ?2 AND ") +
                                           kProjectKeywordMatch + " ORDER BY p.id",
                                       {call.params.text("gjc"), std::string(kReceiveKind)})) {
            pieces.push_back(projectLabel(row.text(0), row.text(1)) + "(" + formatCents(row.integer(2)) +
                             ")");
        }
        return joinTexts(pieces, "</br></br>");
    });
}

// Form "?s=public&type=addgk", body zh, mm, kh_dj, uid; no key. Answers compared whole: 1
// recorded, 0 no such receive project, -1 the project was asked for within ten minutes; -2 an
// amount that is no positive number.
std::string requestDocking(Sandbox& sandbox, const Call& call)
{
    if (call.params.raw("type") != "addgk") {
        return "0|请求无效";
    }
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account = accountByPasswordOnly(db, call.params);
        if (!account) {
            return std::string(kRefusedKey);
        }
        const std::optional<Project> project = findProject(db, call.params.raw("uid"));
        if (!project || project->kind != kReceiveKind) {
            return "0";
        }
        const std::optional<std::int64_t> amount = parseAmount(call.params.text("kh_dj"), 4);
        if (!amount || *amount <= 0) {
            return "-2";
        }
        const std::int64_t now = sandbox.clock.now();
        if (db.queryOne("SELECT 1 FROM docking_requests WHERE project_id = ? AND at > ?",
                        {project->id, std::to_string(now - kRequestQuietSeconds)})) {
            return "-1";
        }
        db.execute("INSERT INTO docking_requests (account, project_id, amount, at) VALUES (?, ?, ?, ?)",
                   {account->name, project->id, shortestAmount(*amount, 4), std::to_string(now)});
        return "1";
    });
}

} // namespace

void registerPublicDockingsArea(Routes& routes)
{
    routes.add(Family::Sealed, "u=vip1", publicList);
    routes.add(Family::Form, "s=getxp", markupRule);
    routes.add(Family::Form, "s=shop", projectSearch);
    routes.add(Family::Form, "s=public", requestDocking);
}

} // namespace orvane::sandbox
