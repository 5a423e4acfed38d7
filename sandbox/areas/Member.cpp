// Member area: the member centre (own level, level table), the API account name, the referral
// figures and the rebate list.
#include "Amounts.h"
#include "Auth.h"
#include "Bytes.h"
#include "Database.h"
#include "PagedList.h"
#include "Profiles.h"
#include "SandboxClock.h"
#include "Settings.h"
#include "areas/Areas.h"

#include <algorithm>
#include <string>
#include <vector>

namespace orvane::sandbox {

namespace {

constexpr std::size_t kShortestApiAccount = 6, kLongestApiAccount = 32;

// Used for a level the table does not name.
constexpr const char* kFullPrice = "10";
constexpr std::int64_t kDefaultMostNumbers = 20;

bool isApiAccount(std::string_view text)
{
    return text.size() >= kShortestApiAccount && text.size() <= kLongestApiAccount &&
           std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

// Sealed "t=vipinfo": type, zh, mm, key. "my": userType|balance|level|most numbers|QQ|e-mail|
// discount; "list": the levels joined by "#", each name|discount|most numbers|total recharge.
std::string vipInfo(Sandbox& sandbox, const Call& call)
{
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account =
            accountByKey(db, call.params, sandbox.settings.platform.requestSalt);
        if (!account) {
            return std::string(kRefusedKey);
        }
        const std::string type = call.params.raw("type");
        if (type == "list") {
            std::vector<std::string> levels;
            for (const Row& row : db.query("SELECT name, discount, most_numbers, threshold_cents FROM levels"
                                           " ORDER BY position")) {
                levels.push_back(
                    joinTexts({row.text(0), row.text(1), row.text(2), formatCents(row.integer(3))}, "|"));
            }
            return joinTexts(levels, "#");
        }
        if (type != "my") {
            return "0|请求无效";
        }
        const std::optional<Row> level =
            db.queryOne("SELECT discount, most_numbers FROM levels WHERE name = ?", {account->level});
        const std::optional<Profile> profile = findProfile(db, account->name);
        return joinTexts({account->userType, formatCents(account->balanceCents), account->level,
                          level ? level->text(1) : std::to_string(kDefaultMostNumbers),
                          profile ? profile->qq : "", profile ? profile->email : "",
                          level ? level->text(0) : kFullPrice},
                         "|");
    });
}

// Sealed "t=edit_api": apizh (the new name), zh, mbwt, mbda; no password. Answered over GBK bytes:
// "1|<name>|<token>". The new token replaces every earlier token of the account, so a client
// that keeps the old one is refused from then on.
std::string editApi(Sandbox& sandbox, const Call& call)
{
    const Pairs& p = call.params;
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account = findAccount(db, p.text("zh"));
        if (!account || account->status != "active" || !securityProofMatches(db, account->name, p)) {
            return "0|密保问题或答案错误";
        }
        const std::string name = p.raw("apizh");
        if (!isApiAccount(name)) {
            return "0|API账号名须为六到三十二位字母或数字";
        }
        if (db.queryOne("SELECT 1 FROM accounts WHERE api_account = ? AND name <> ?",
                        {name, account->name})) {
            return "0|该API账号名已被使用";
        }
        db.execute("UPDATE accounts SET api_account = ? WHERE name = ?", {name, account->name});
        db.execute("DELETE FROM tokens WHERE account = ?", {account->name});
        return "1|" + name + "|" + issueToken(db, account->name, sandbox.clock.now());
    });
}

// Sealed "t=tuiguang" (on the client's request-object transport): zh, mm, type=info; no key.
// Answered over GBK bytes: "<referred accounts>/<rebates earned, four decimals>".
std::string referralInfo(Sandbox& sandbox, const Call& call)
{
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account = accountByPasswordOnly(db, call.params);
        if (!account) {
            return "0|身份验证失败";
        }
        if (call.params.raw("type") != "info") {
            return "0|请求无效";
        }
        const Row counts =
            *db.queryOne("SELECT (SELECT count(*) FROM profiles WHERE referrer = ?),"
                         " (SELECT ifnull(sum(amount_cents), 0) FROM rebates WHERE account = ?)",
                         {account->name, account->name});
        return counts.text(0) + "/" + fixedAmount(counts.integer(1) * 100, 4);
    });
}

// Form "?t=fanli": zh, mm, lx, zxrq, zdrq, page, key. The account's rebates of the China-time days
// zxrq to zdrq, newest first; rows id</td>amount</td>time</td>note.
std::string rebateList(Sandbox& sandbox, const Call& call)
{
    const Pairs& p = call.params;
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account = accountByKey(db, p, sandbox.settings.platform.requestSalt);
        if (!account) {
            return std::string(kRefusedKey);
        }
        const std::optional<std::int64_t> from = chinaDayStart(p.raw("zxrq"));
        const std::optional<std::int64_t> to = chinaDayStart(p.raw("zdrq"));
        if (!from || !to) {
            return "0|日期格式错误";
        }
        const std::string type = p.text("lx");
        const std::optional<std::int64_t> page = pageNumber(p.raw("page"));
        if (!page || (type != "全部" && type != "返利" && !type.empty())) {
            return {};
        }
        const Values range{account->name, std::to_string(*from), std::to_string(*to + 86400)};
        const std::int64_t total =
            db.queryOne("SELECT count(*) FROM rebates WHERE account = ? AND at >= ? AND at < ?", range)
                ->integer(0);
        Values values = range;
        values.insert(values.end(), {std::to_string(kPageSize), std::to_string((*page - 1) * kPageSize)});
        std::vector<std::vector<std::string>> rows;
        for (const Row& row :
             db.query("SELECT id, amount_cents, at, note FROM rebates"
                      " WHERE account = ? AND at >= ? AND at < ? ORDER BY id DESC LIMIT ? OFFSET ?",
                      values)) {
            rows.push_back({row.text(0), formatCents(row.integer(1)),
                            chinaTime(row.integer(2), "%Y-%m-%d %H:%M:%S"), row.text(3)});
        }
        return pagedAnswer(rows, total, *page);
    });
}

} // namespace

void registerMemberArea(Routes& routes)
{
    routes.add(Family::Sealed, "t=vipinfo", vipInfo);
    routes.add(Family::Sealed, "t=edit_api", editApi);
    routes.sealInGbk("t=edit_api");
    routes.add(Family::Sealed, "t=tuiguang", referralInfo);
    routes.sealInGbk("t=tuiguang");
    routes.add(Family::Form, "t=fanli", rebateList);
}

} // namespace orvane::sandbox
