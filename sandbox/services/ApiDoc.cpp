// The API documentation page the client's menu opens: a static page answered to a GET of the
// account API base without a query (the client opens that base with "do.php" removed), and on the
// path of api_doc_url when a build or platform.ini names one.
#include "HttpParts.h"
#include "Routes.h"
#include "Settings.h"
#include "services/Services.h"

#include <httplib.h>

namespace orvane::sandbox {

namespace {

constexpr const char* kPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Orvane短信平台 API对接文档（本地沙盒）</title></head>
<body>
<h1>Orvane短信平台 API对接文档</h1>
<p>本页由本地沙盒提供。API账号名在客户端“查看API账号名”中查看和更换，API密码与平台密码一致。</p>
<h2>请求方式</h2>
<p>所有请求为 GET，地址为账号接口地址（以 /api/ 结尾）加 <code>?action=名称</code> 与参数；
登录后取得的 token 作为 <code>token</code> 参数。返回文本经 URL 编码，字段以 <code>|</code> 分隔，
<code>1|</code> 开头为成功，<code>0|</code> 开头为失败及原因。</p>
<table border="1" cellpadding="4">
<tr><th>action</th><th>参数</th><th>成功返回</th></tr>
<tr><td>getSummary</td><td>token</td><td>1|余额|等级|账号|用户类型|待收号码数|已收号码数|缺卡暂停</td></tr>
<tr><td>getPhone</td><td>sid, token, 可选 phoneType, vno, phone</td><td>1|号码|归属地|订单号</td></tr>
<tr><td>getMessage</td><td>sid, phone, token</td><td>1|短信内容</td></tr>
<tr><td>cancelRecv</td><td>sid, phone, token</td><td>1|释放成功</td></tr>
<tr><td>cancelAllRecv</td><td>token</td><td>1|操作成功</td></tr>
<tr><td>addBlacklist</td><td>sid, phone, token</td><td>1|加黑成功</td></tr>
</table>
<p>短信收到后才扣费；号码占用20分钟未收到短信自动释放。</p>
</body></html>
)";

void page(Sandbox&, const httplib::Request&, httplib::Response& response)
{
    response.status = 200;
    response.set_content(kPage, "text/html; charset=utf-8");
}

} // namespace

void mountApiDoc(httplib::Server& server, Sandbox& sandbox)
{
    if (!sandbox.settings.platform.apiDocUrl.empty()) {
        server.Get(literalPattern(pagePath(sandbox.settings.platform.apiDocUrl)),
                   serve(sandbox, kApiDocService, page));
    }
}

std::function<void(const httplib::Request&, httplib::Response&)> apiDocPage(Sandbox& sandbox)
{
    return serve(sandbox, kApiDocService, page);
}

} // namespace orvane::sandbox
