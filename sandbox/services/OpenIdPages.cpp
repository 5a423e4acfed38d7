// The WeChat OpenID broker and the platform's return page. The broker stands in for the scan:
// "/api/api/getOpenid?redirect_uri=<return address>" sends the browser on to the return address
// with "openid=<a fresh OpenID>" added (or the "openid" the request names, to play one WeChat user
// again); the return page "/openid.php?zh=<account>&openid=<id>" binds it to the account.
#include "Auth.h"
#include "Database.h"
#include "HttpParts.h"
#include "OpenIds.h"
#include "Routes.h"
#include "SandboxClock.h"
#include "Settings.h"
#include "Wire.h"
#include "services/ServiceAnswers.h"
#include "services/Services.h"

#include <httplib.h>

namespace orvane::sandbox {

namespace {

// GET "/api/api/getOpenid?redirect_uri=<http(s) address>[&openid=<id>]": 302 to the address with
// "openid=<id>" appended ("?" or "&" as the address needs); 400 page for a missing or other address.
void broker(Sandbox&, const httplib::Request& request, httplib::Response& response)
{
    const Pairs params = Pairs::parse(queryOf(request));
    const std::string back = params.raw("redirect_uri");
    const bool web = back.starts_with("http://") || back.starts_with("https://");
    if (!web || back.find('#') != std::string::npos) {
        answerPage(response, 400, "授权失败", "redirect_uri 须为 http:// 或 https:// 地址");
        return;
    }
    const std::string openid = isOpenId(params.raw("openid")) ? params.raw("openid") : newOpenId();
    redirect(response, back + (back.find('?') == std::string::npos ? "?" : "&") + "openid=" + openid);
}

// GET "/openid.php?zh=<account>&openid=<id>": binds and answers 200 "绑定成功"; 400 "绑定失败"
// for an unknown account or a malformed OpenID.
void returnPage(Sandbox& sandbox, const httplib::Request& request, httplib::Response& response)
{
    const Pairs params = Pairs::parse(queryOf(request));
    const std::string openid = params.raw("openid");
    const bool bound = isOpenId(openid) && sandbox.db.transaction([&](Connection& db) {
        const std::optional<Account> account = findAccount(db, params.text("zh"));
        if (account) {
            bindOpenId(db, account->name, openid, sandbox.clock.now());
        }
        return account.has_value();
    });
    if (!bound) {
        answerPage(response, 400, "绑定失败", "账号不存在或OPENID无效");
        return;
    }
    answerPage(response, 200, "绑定成功", "微信OPENID已绑定，可以返回客户端提现。");
}

} // namespace

void mountOpenIdPages(httplib::Server& server, Sandbox& sandbox)
{
    server.Get(literalPattern(basePath(sandbox.settings.platform.openIdBrokerBase) + "/api/api/getOpenid"),
               serve(sandbox, kBrokerService, broker));
    server.Get(literalPattern(basePath(sandbox.settings.platform.openIdReturnBase) + "/openid.php"),
               serve(sandbox, kOpenIdReturnService, returnPage));
}

} // namespace orvane::sandbox
