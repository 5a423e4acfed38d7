// The URL shortener: "/ajax.php?act=creat" makes a short link, "/s/<code>" leads on to the long one.
#include "Database.h"
#include "HttpParts.h"
#include "Random.h"
#include "Routes.h"
#include "SandboxClock.h"
#include "Settings.h"
#include "Wire.h"
#include "services/ServiceAnswers.h"
#include "services/Services.h"

#include <httplib.h>

namespace orvane::sandbox {

namespace {

constexpr std::size_t kCodeLength = 6;
constexpr std::size_t kLongestUrl = 2048;

std::string shortenerPath(Sandbox& sandbox)
{
    return basePath(sandbox.settings.platform.urlShortenerBase);
}

// POST "/ajax.php?act=creat", body "type=1&url=<link>": {"code":1,"msg":"succ","dwz1":<short link>};
// {"code":-1,"msg":..} for another act or type, or a link that is not http(s). The same link
// always gets the same short link.
void create(Sandbox& sandbox, const httplib::Request& request, httplib::Response& response)
{
    const Pairs body = Pairs::parse(request.body);
    const std::string url = body.raw("url");
    const bool web = (url.starts_with("http://") || url.starts_with("https://")) && url.size() <= kLongestUrl;
    if (Pairs::parse(queryOf(request)).raw("act") != "creat" || body.raw("type") != "1" || !web) {
        answerJson(response, {{"code", -1}, {"msg", "链接格式错误"}});
        return;
    }
    const std::string code = sandbox.db.transaction([&](Connection& db) {
        if (const std::optional<Row> known =
                db.queryOne("SELECT code FROM short_links WHERE url = ?", {url})) {
            return known->text(0);
        }
        std::string fresh;
        do {
            fresh = randomAlphanumeric(kCodeLength);
        } while (db.queryOne("SELECT 1 FROM short_links WHERE code = ?", {fresh}));
        db.execute("INSERT INTO short_links (code, url, created_at) VALUES (?, ?, ?)",
                   {fresh, url, std::to_string(sandbox.clock.now())});
        return fresh;
    });
    answerJson(response,
               {{"code", 1},
                {"msg", "succ"},
                {"dwz1", originOf(request, sandbox.settings) + shortenerPath(sandbox) + "/s/" + code}});
}

// GET "/s/<code>": 302 to the long link; 404 page for an unknown code.
void follow(Sandbox& sandbox, const httplib::Request& request, httplib::Response& response)
{
    const std::string code = request.matches.size() > 1 ? std::string(request.matches[1]) : std::string();
    const std::optional<Row> link = sandbox.db.transaction(
        [&](Connection& db) { return db.queryOne("SELECT url FROM short_links WHERE code = ?", {code}); });
    if (!link) {
        answerPage(response, 404, "短链接不存在", code);
        return;
    }
    redirect(response, link->text(0));
}

} // namespace

void mountUrlShortener(httplib::Server& server, Sandbox& sandbox)
{
    const std::string path = shortenerPath(sandbox);
    server.Post(literalPattern(path + "/ajax.php"), serve(sandbox, kShortenerService, create));
    server.Get(literalPattern(path + "/s/") + "([0-9A-Za-z]+)", serve(sandbox, kShortenerService, follow));
}

} // namespace orvane::sandbox
