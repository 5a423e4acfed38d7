// Account area: the configuration, the login and the status-bar summary.
#include "Amounts.h"
#include "Auth.h"
#include "Bytes.h"
#include "Database.h"
#include "SandboxClock.h"
#include "Schema.h"
#include "Settings.h"
#include "SmsTraffic.h"
#include "areas/Areas.h"
#include "areas/Update.h"

#include <string>
#include <vector>

namespace orvane::sandbox {

namespace {

std::string configuration(Sandbox& sandbox, const Call& call)
{
    const SandboxSettings& settings = sandbox.settings;
    if (call.params.raw("adbcs") != settings.platform.configPlaceholder) {
        return "0|请求无效";
    }
    // Fields go by position: a full answer has 16, and those not set below, 6 to 13, stay "0".
    std::vector<std::string> fields(16, "0");
    fields[0] = "ok";
    // A standing offer replaces version and address together; without one both come from
    // clientVersion, so v1 gives an address ending in /download/orvane-v1.
    if (settings.update && settings.update->standing()) {
        fields[1] = settings.update->version();
        fields[2] = settings.update->address(call.origin);
    } else {
        fields[1] = settings.clientVersion;
        fields[2] = call.origin + "/download/orvane-" + settings.clientVersion;
    }
    fields[3] = "Orvane短信平台";
    fields[4] = "本地沙盒";
    // Line breaks inside a field are written "<br>", since "</br>" would start a new field.
    fields[5] = "欢迎使用Orvane短信平台（本地沙盒）。<br>这里的账号、项目、号码和短信都是模拟数据。<br>"
                "演示账号：demo01，密码：demo123456。";
    fields[14] = "默认线路</td>备用线路</td>电信专线";
    fields[15] = "扫码充值说明：<br>1，支付宝扫码单笔最低1元；<br>2，大额通道单笔100元起，须为整数；<br>"
                 "3，充值成功后余额即时到账。";
    return joinTexts(fields, "</br>");
}

std::string login(Sandbox& sandbox, const Call& call)
{
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account =
            accountByPassword(db, call.params.text("zh"), call.params.text("mm"));
        if (!account) {
            return "no-1";
        }
        // Status is looked at only once the name and password have found an account, and before
        // issueToken, so a frozen account or one in review gets its own answer and no token.
        if (account->status == "frozen") {
            return "no-2";
        }
        if (account->status == "review") {
            return "no-3";
        }
        const std::string token = issueToken(db, account->name, sandbox.clock.now());
        // A base stored under kLoginBaseMeta overrides the default; when it is missing or empty,
        // the client gets the request's origin plus accountPath.
        const std::string base = readMeta(db, kLoginBaseMeta).value_or("");
        return joinTexts({"yes", account->apiAccount, token, account->userType, account->name,
                          base.empty() ? call.origin + sandbox.settings.accountPath : base},
                         "</br>");
    });
}

std::string summary(Sandbox& sandbox, const Call& call)
{
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account = accountByToken(db, call.params);
        if (!account) {
            return std::string(kRefusedToken);
        }
        // Brings the holds up to the clock before the count, so those past 20 minutes without an
        // SMS no longer count as waiting. A delivered hold may still do so, as settle leaves its
        // state alone.
        sandbox.sms.settle(db);
        // An aggregate without GROUP BY gives exactly one row, 0 and 0 for an account with no
        // holds, so the result can be dereferenced directly.
        const Row counts =
            *db.queryOne("SELECT count(*) FILTER (WHERE state = 'waiting'),"
                         " count(*) FILTER (WHERE state = 'received') FROM holds WHERE account = ?",
                         {account->name});
        return joinTexts({"1", formatCents(account->balanceCents), account->level, account->name,
                          account->userType, counts.text(0), counts.text(1), account->takeCard ? "1" : "0"},
                         "|");
    });
}

} // namespace

void registerAccountArea(Routes& routes)
{
    routes.add(Family::Form, "t=config", configuration);
    routes.add(Family::Form, "t=login", login);
    routes.add(Family::Action, "getSummary", summary);
}

} // namespace orvane::sandbox
