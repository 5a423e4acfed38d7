// Control calls of the docking areas: dealers' dockings and supply, the markup rule, the docking
// requests users sent, and the account base a login hands out.
#include "Amounts.h"
#include "Catalogue.h"
#include "Control.h"
#include "MarkupRule.h"
#include "Random.h"
#include "Routes.h"
#include "SandboxClock.h"
#include "Schema.h"
#include "Settings.h"
#include "Wire.h"

#include <string>

namespace orvane::sandbox {

namespace {

constexpr std::size_t kCodeLength = 6;

bool isDealerAccount(Connection& db, const std::string& account)
{
    return db.queryOne("SELECT 1 FROM accounts WHERE name = ? AND user_type = '卡商用户'", {account})
        .has_value();
}

// POST docking: dealer, project, kind (exclusive or public; default exclusive), price (yuan per
// SMS the dealer earns; default the project's price). Answers the new code.
ControlReply createDocking(Sandbox& sandbox, const Pairs& params)
{
    const std::string dealer = params.raw("dealer");
    const std::string kind = params.has("kind") ? params.raw("kind") : "exclusive";
    if (kind != "exclusive" && kind != "public") {
        return {400, "kind must be exclusive or public"};
    }
    return sandbox.db.transaction([&](Connection& db) -> ControlReply {
        if (!isDealerAccount(db, dealer)) {
            return {404, "no dealer account " + dealer};
        }
        const std::optional<Project> project = findProject(db, params.raw("project"));
        if (!project || project->kind != kReceiveKind) {
            return {404, "no receive project " + params.raw("project")};
        }
        const std::optional<std::int64_t> price =
            params.has("price") ? parseAmount(params.raw("price"), 2) : std::optional(project->priceCents);
        if (!price || *price <= 0) {
            return {400, "price must be a positive amount in yuan with at most two decimals"};
        }
        const std::string code = project->id + "-" + randomCode(kCodeLength);
        db.execute("INSERT INTO dealers (account) VALUES (?) ON CONFLICT DO NOTHING", {dealer});
        db.execute(
            "INSERT INTO dockings (code, dealer, project_id, kind, price_cents, created_at)"
            " VALUES (?, ?, ?, ?, ?, ?)",
            {code, dealer, project->id, kind, std::to_string(*price), std::to_string(sandbox.clock.now())});
        return {200, code};
    });
}

// POST supply: dealer, supplying (1 supplies, 0 pauses every docking of the dealer).
ControlReply setSupply(Sandbox& sandbox, const Pairs& params)
{
    const std::string dealer = params.raw("dealer");
    const std::string supplying = params.raw("supplying");
    if (supplying != "0" && supplying != "1") {
        return {400, "supplying must be 0 or 1"};
    }
    return sandbox.db.transaction([&](Connection& db) -> ControlReply {
        if (db.execute("UPDATE dealers SET supplying = ? WHERE account = ?", {supplying, dealer}) == 0) {
            return {404, "no dealer " + dealer};
        }
        return {200, "supply " + dealer + " " + supplying};
    });
}

// POST markup: any of mode (0, 1, 2), addend, percentage, threshold (non-negative amounts).
ControlReply setMarkup(Sandbox& sandbox, const Pairs& params)
{
    return sandbox.db.transaction([&](Connection& db) -> ControlReply {
        MarkupRule rule = readMarkupRule(db);
        if (params.has("mode")) {
            const std::string mode = params.raw("mode");
            if (mode != "0" && mode != "1" && mode != "2") {
                return {400, "mode must be 0, 1 or 2"};
            }
            rule.mode = mode;
        }
        for (auto [name, value] :
             {std::pair{"addend", &rule.addend}, std::pair{"percentage", &rule.percentage},
              std::pair{"threshold", &rule.threshold}}) {
            if (!params.has(name)) {
                continue;
            }
            const std::optional<std::int64_t> amount = parseAmount(params.raw(name), 4);
            if (!amount) {
                return {400, std::string(name) + " must be a non-negative number with at most four decimals"};
            }
            *value = shortestAmount(*amount, 4);
        }
        writeMarkupRule(db, rule);
        return {200,
                "markup " + rule.mode + " " + rule.addend + " " + rule.percentage + " " + rule.threshold};
    });
}

// GET docking-requests: one line per request, oldest first.
ControlReply listDockingRequests(Sandbox& sandbox, const Pairs&)
{
    return sandbox.db.transaction([&](Connection& db) {
        std::string text;
        for (const Row& row :
             db.query("SELECT id, account, project_id, amount, at FROM docking_requests ORDER BY id")) {
            text += controlLine({"request", row.text(0), row.text(1), row.text(2), row.text(3), row.text(4)});
        }
        return ControlReply{200, text};
    });
}

// POST login-base: base, the account API base a login answers with (an http:// URL ending in the
// sandbox's account path); empty: the address the client used, as at start.
ControlReply setLoginBase(Sandbox& sandbox, const Pairs& params)
{
    const std::string base = params.raw("base");
    const std::string& path = sandbox.settings.accountPath;
    const bool plain = base.find_first_of(" \t\r\n?#") == std::string::npos;
    if (!base.empty() && (!base.starts_with("http://") || !base.ends_with(path) || !plain ||
                          base.size() <= std::string_view("http://").size() + path.size())) {
        return {400, "base must be an http:// URL ending in " + path};
    }
    sandbox.db.transaction([&](Connection& db) { writeMeta(db, kLoginBaseMeta, base); });
    return {200, "login base " + (base.empty() ? std::string("as the client addressed the sandbox") : base)};
}

} // namespace

void mountDockingControls(httplib::Server& server, Sandbox& sandbox)
{
    addControl(server, sandbox, ControlMethod::Post, "docking", createDocking);
    addControl(server, sandbox, ControlMethod::Post, "supply", setSupply);
    addControl(server, sandbox, ControlMethod::Post, "markup", setMarkup);
    addControl(server, sandbox, ControlMethod::Get, "docking-requests", listDockingRequests);
    addControl(server, sandbox, ControlMethod::Post, "login-base", setLoginBase);
}

} // namespace orvane::sandbox
