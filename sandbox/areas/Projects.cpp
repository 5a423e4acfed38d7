// Projects area: the catalogue search, the favourites listing, the favourite ids and choices,
// and adding and removing favourites.
#include "Amounts.h"
#include "Auth.h"
#include "Bytes.h"
#include "Catalogue.h"
#include "Database.h"
#include "Settings.h"
#include "areas/Areas.h"

#include <string>
#include <vector>

namespace orvane::sandbox {

namespace {

std::string catalogue(Connection& db, const std::string& keyword)
{
    std::vector<std::string> rows;
    for (const Row& row : db.query(std::string("SELECT p.id, p.name, p.price_cents, p.kind, p.description"
                                               " FROM projects p WHERE ") +
                                       kProjectKeywordMatch + " ORDER BY p.id",
                                   {keyword})) {
        rows.push_back(joinTexts(
            {row.text(0), row.text(1), formatCents(row.integer(2)), row.text(3), row.text(4)}, "|"));
    }
    return joinTexts(rows, "<br>");
}

std::string favouritesListing(Connection& db, const std::string& account, const std::string& keyword)
{
    if (!findAccount(db, account)) {
        return "0|账号不存在";
    }
    std::vector<std::string> rows;
    for (const Row& row : db.query(std::string("SELECT p.id, p.name, p.price_cents, p.kind FROM favourites f"
                                               " JOIN projects p ON p.id = f.project_id"
                                               " WHERE f.account = ?2 AND ") +
                                       kProjectKeywordMatch + " ORDER BY f.seq",
                                   {keyword, account})) {
        rows.push_back(
            joinTexts({row.text(0), row.text(1), formatCents(row.integer(2)), row.text(3)}, "</td></td>"));
    }
    return joinTexts(rows, "</br></br>");
}

// "xm=query_list": the catalogue, or with xs=yes the favourites of the account zh.
std::string queryList(Sandbox& sandbox, const Call& call)
{
    return sandbox.db.transaction([&](Connection& db) {
        const std::string keyword = call.params.lenientText("gjc");
        if (call.params.raw("xs") == "yes") {
            return favouritesListing(db, call.params.text("zh"), keyword);
        }
        return catalogue(db, keyword);
    });
}

// "u=hq_shop": the favourite ids, each framed by "|".
std::string favouriteIds(Sandbox& sandbox, const Call& call)
{
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account =
            accountByKey(db, call.params, sandbox.settings.platform.requestSalt);
        if (!account) {
            return std::string(kRefusedKey);
        }
        std::string ids = "|";
        for (const Row& row :
             db.query("SELECT project_id FROM favourites WHERE account = ? ORDER BY seq", {account->name})) {
            ids += row.text(0) + "|";
        }
        return ids;
    });
}

// "u=sc": the favourites as "[id]name(price)|type" rows, in the order they were added.
std::string favouriteChoices(Sandbox& sandbox, const Call& call)
{
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account =
            accountByKey(db, call.params, sandbox.settings.platform.requestSalt);
        if (!account) {
            return std::string(kRefusedKey);
        }
        std::vector<std::string> rows;
        for (const Row& row :
             db.query("SELECT p.id, p.name, p.price_cents, p.kind FROM favourites f"
                      " JOIN projects p ON p.id = f.project_id WHERE f.account = ? ORDER BY f.seq",
                      {account->name})) {
            rows.push_back("[" + row.text(0) + "]" + row.text(1) + "(" + formatCents(row.integer(2)) + ")|" +
                           row.text(3));
        }
        return joinTexts(rows, "<br>");
    });
}

// "?u=sc_shop" and "?u=qx_shop".
std::string changeFavourite(Sandbox& sandbox, const Call& call, bool add)
{
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account =
            accountByKey(db, call.params, sandbox.settings.platform.requestSalt);
        if (!account) {
            return std::string(kRefusedKey);
        }
        const std::optional<Project> project = findProject(db, call.params.raw("xmid"));
        if (!project) {
            return "0|项目不存在";
        }
        if (add) {
            const std::int64_t added = db.execute(
                "INSERT INTO favourites (account, project_id) VALUES (?, ?) ON CONFLICT DO NOTHING",
                {account->name, project->id});
            return added > 0 ? "1|收藏成功" : "0|已经存在了";
        }
        const std::int64_t removed = db.execute("DELETE FROM favourites WHERE account = ? AND project_id = ?",
                                                {account->name, project->id});
        return removed > 0 ? "1|取消收藏成功" : "0|该项目不在收藏中";
    });
}

} // namespace

void registerProjectsArea(Routes& routes)
{
    routes.add(Family::Sealed, "xm=query_list", queryList);
    routes.add(Family::Sealed, "u=hq_shop", favouriteIds);
    routes.add(Family::Sealed, "u=sc", favouriteChoices);
    routes.add(Family::Form, "u=sc_shop",
               [](Sandbox& sandbox, const Call& call) { return changeFavourite(sandbox, call, true); });
    routes.add(Family::Form, "u=qx_shop",
               [](Sandbox& sandbox, const Call& call) { return changeFavourite(sandbox, call, false); });
}

} // namespace orvane::sandbox
