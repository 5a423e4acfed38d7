#include "net/Transport.h"
#include "support/RecordingServer.h"
#include "text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

using support::Ending;
using support::RecordedRequest;
using support::RecordingServer;
using support::Reply;
using Lines = std::vector<std::string>;

const Lines kDefaultLines = {
    "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)",
    "Accept: text/html, application/xhtml+xml, */*",
    "Accept-Encoding: gbk, GB2312",
    "Accept-Language: zh-cn",
    "Content-Type: application/x-www-form-urlencoded",
    "Cache-Control: no-cache",
};

Lines withHost(const RecordingServer& server, Lines lines, const Lines& after = {})
{
    lines.insert(lines.begin(), "Host: 127.0.0.1:" + std::to_string(server.port()));
    lines.insert(lines.end(), after.begin(), after.end());
    return lines;
}

std::string unusedUrl()
{
    return "http://127.0.0.1:" + std::to_string(support::closedPort()) + "/x";
}

TEST(SessionTransport, GetAndPostSendTheDefaultHeaderLinesInOrder)
{
    RecordingServer server{[](const RecordedRequest&) {
        return Reply::ok("1|ok");
    }};

    EXPECT_EQ(sessionTransport(RequestKind::ReadOnly, server.url("/api/cv1/?q=1")), "1|ok");
    RecordedRequest seen = server.lastRequest();
    EXPECT_EQ(seen.requestLine, "GET /api/cv1/?q=1 HTTP/1.1");
    EXPECT_EQ(seen.headerLines, withHost(server, kDefaultLines));

    EXPECT_EQ(sessionTransport(RequestKind::ReadOnly, server.url("/api/cv1/"), HttpMethod::Post, "A1B2"),
              "1|ok");
    seen = server.lastRequest();
    EXPECT_EQ(seen.requestLine, "POST /api/cv1/ HTTP/1.1");
    EXPECT_EQ(seen.headerLines, withHost(server, kDefaultLines, {"Content-Length: 4"}));
    EXPECT_EQ(seen.body, "A1B2");
}

TEST(SessionTransport, CallerHeadersComeFirstAndNameTheirDefaultsInAnyCase)
{
    RecordingServer server;
    HttpRequest request;
    request.url = server.url("/h");
    request.cookies = "a=1;b=2";
    request.headers = "user-agent: Mine/1.0\r\nACCEPT: */*";

    sessionTransport(request);

    const RecordedRequest seen = server.lastRequest();
    EXPECT_EQ(seen.headerLines,
              withHost(server, {"user-agent: Mine/1.0", "ACCEPT: */*", "Accept-Encoding: gbk, GB2312",
                                "Accept-Language: zh-cn", "Content-Type: application/x-www-form-urlencoded",
                                "Cache-Control: no-cache", "Cookie: a=1;b=2"}));
    EXPECT_EQ(seen.headerCount("User-Agent"), 1u);
}

TEST(SessionTransport, AUrlWithoutPathRequestsTheRoot)
{
    RecordingServer server;
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    sessionTransport(RequestKind::ReadOnly, base);
    EXPECT_EQ(server.lastRequest().requestLine, "GET / HTTP/1.1");
    sessionTransport(RequestKind::ReadOnly, base + "?x=1");
    EXPECT_EQ(server.lastRequest().requestLine, "GET /?x=1 HTTP/1.1");
}

TEST(SessionTransport, MethodChoosesTheRequestLine)
{
    RecordingServer server;
    const std::vector<std::pair<HttpMethod, std::string>> cases = {{HttpMethod::Post, "POST"},
                                                                   {HttpMethod::Head, "HEAD"},
                                                                   {HttpMethod::Put, "PUT"},
                                                                   {HttpMethod::Get, "GET"}};
    for (const auto& [chosen, method] : cases) {
        HttpRequest request;
        request.url = server.url("/m");
        request.method = chosen;
        request.body = chosen == HttpMethod::Put ? "put-body" : "";
        EXPECT_EQ(sessionTransport(request).statusText, "200 OK") << method;
        EXPECT_EQ(server.lastRequest().method(), method) << method;
    }
    EXPECT_EQ(server.lastRequest().header("Content-Length"), std::nullopt);
    EXPECT_EQ(server.requests().at(2).body, "put-body");
}

TEST(SessionTransport, FailuresNameTheirStep)
{
    RecordingServer resetting{[](const RecordedRequest&) {
        return Reply{"", Ending::Reset};
    }};
    RecordingServer stalling{[](const RecordedRequest&) {
        return Reply{"", Ending::Stall};
    }};
    struct Case {
        std::string url;
        std::string headers;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"127.0.0.1/x", "", "701 解析URL地址失败!"},
        {"ftp://127.0.0.1/x", "", "701 解析URL地址失败!"},
        {"http://", "", "701 解析URL地址失败!"},
        {unusedUrl(), "", "703 创建WinHttp连接失败!"},
        {"http://127.0.0.1/a\r\nX-Evil: 1", "", "701 解析URL地址失败!"},
        {resetting.url("/x"), "X-Good: 1\r\nno colon here", "710 设置协议头失败!"},
        {resetting.url("/x"), "X-Good: 1\nX-Evil: 2", "710 设置协议头失败!"},
        {resetting.url("/x"), "", "712 服务器未响应!"},
        {stalling.url("/x"), "", "712 服务器未响应!"},
    };
    for (const Case& c : cases) {
        HttpRequest request;
        request.url = c.url;
        request.headers = c.headers;
        request.cookies = "k=v";
        request.timeoutSeconds = 1;
        const HttpResponse response = sessionTransport(request);
        EXPECT_EQ(response.statusText, utf8ToGbk(c.error)) << c.url;
        EXPECT_EQ(response.text, "") << c.url;
        EXPECT_EQ(response.body, "") << c.url;
        EXPECT_EQ(response.status, 0) << c.url;
        EXPECT_EQ(response.cookies, "k=v") << c.url;
    }
    EXPECT_EQ(resetting.requests().size(), 1u) << "the request with a bad header line never went out";
}

TEST(SessionTransport, StatusTextHeadersAndLocation)
{
    RecordingServer server{[](const RecordedRequest&) {
        return Reply::answer(302, "Found", "moved", {"Location: /next", "SET-COOKIE: s=1; Path=/"});
    }};
    HttpRequest request;
    request.url = server.url("/here");
    request.noRedirect = true;

    const HttpResponse response = sessionTransport(request);

    EXPECT_EQ(response.statusText, "302 Found");
    EXPECT_EQ(response.status, 302);
    EXPECT_EQ(response.location, "/next");
    EXPECT_EQ(response.text, "moved");
    EXPECT_EQ(response.headers, "HTTP/1.1 302 Found\r\nLocation: /next\r\nSet-Cookie: s=1; Path=/\r\n"
                                "Content-Length: 5\r\n\r\n");
    EXPECT_EQ(response.receivedCookies, "s=1");
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(SessionTransport, CookiesAreMergedOnlyWithTheMergeFlag)
{
    RecordingServer server{[](const RecordedRequest&) {
        return Reply::ok("", {"Set-Cookie: b=3", "Set-Cookie: c=4"});
    }};
    for (const bool merge : {false, true}) {
        HttpRequest request;
        request.url = server.url("/c");
        request.cookies = "a=1; b=2";
        request.cookieList = merge ? CookieList::Merged : CookieList::Unchanged;
        const HttpResponse response = sessionTransport(request);
        EXPECT_EQ(response.receivedCookies, "b=3; c=4");
        EXPECT_EQ(response.cookies, merge ? "a=1;b=3;c=4;" : "a=1; b=2");
        EXPECT_EQ(server.lastRequest().header("Cookie"), "a=1; b=2");
    }
}

TEST(SessionTransport, WithTheMergeFlagCookiesOfARedirectGoWithTheNextRequest)
{
    RecordingServer server{[](const RecordedRequest& seen) {
        return seen.target() == "/login"
                   ? Reply::answer(302, "Found", "", {"Location: /home", "Set-Cookie: s=1"})
                   : Reply::ok("home");
    }};
    for (const bool merge : {false, true}) {
        HttpRequest request;
        request.url = server.url("/login");
        request.cookieList = merge ? CookieList::Merged : CookieList::Unchanged;
        EXPECT_EQ(sessionTransport(request).text, "home");
        const RecordedRequest seen = server.lastRequest();
        EXPECT_EQ(seen.target(), "/home");
        EXPECT_EQ(seen.header("Cookie"), merge ? std::optional<std::string>("s=1;") : std::nullopt);
    }
}

TEST(SessionTransport, BasicCredentialsGoWithTheFirstRequest)
{
    RecordingServer server;
    HttpRequest request;
    request.url = server.url("/secure");
    request.serverUser = "user";
    request.serverPassword = "pw";
    sessionTransport(request);
    EXPECT_EQ(server.lastRequest().header("Authorization"), "Basic dXNlcjpwdw==");
    EXPECT_EQ(server.requests().size(), 1u);

    request.serverPassword.clear(); // both are needed
    sessionTransport(request);
    EXPECT_EQ(server.lastRequest().header("Authorization"), std::nullopt);
}

TEST(SessionTransport, BodyTextIsDecodedWithTheCharsetOfAMetaTagNearTheStart)
{
    const std::string chineseUtf8 = "\xE4\xB8\xAD\xE6\x96\x87"; // "中文" in UTF-8
    const std::string chineseGbk = "\xD6\xD0\xCE\xC4";          // "中文" in GBK
    const std::string utf8Page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                 "charset=utf-8\"></head><body>" +
                                 chineseUtf8 + "</body></html>";
    const std::string gbkPage =
        "<html><head><META charset=\"GBK\"></head><body>" + chineseGbk + "\xFF</body></html>";
    const std::string latePage = std::string(1100, ' ') + "<meta charset=utf-8>" + chineseUtf8;
    const std::string big5Page = "<meta charset='big5'>\xA4\xA4\xA4\xE5"; // "中文" in Big5
    struct Case {
        std::string body;
        std::string text;
    };
    const std::vector<Case> cases = {
        {utf8Page, utf8ToGbk(utf8Page)},
        {"\xEF\xBB\xBF" + utf8Page, utf8ToGbk(utf8Page)}, // the byte-order mark goes
        {gbkPage, gbkPage},                               // byte for byte
        {latePage, latePage},                             // too far in to count
        {big5Page, "<meta charset='big5'>" + chineseGbk},
        {"<meta charset=no-such-charset>" + chineseUtf8, "<meta charset=no-such-charset>" + chineseUtf8},
        {std::string("plain\0tail", 10), "plain"}, // the text ends at a zero byte
    };
    for (const Case& c : cases) {
        RecordingServer server{[&c](const RecordedRequest&) {
            return Reply::ok(c.body);
        }};
        const HttpResponse response = sessionTransport(HttpRequest{.url = server.url("/page")});
        EXPECT_EQ(response.text, c.text) << c.body.substr(0, 60);
        EXPECT_EQ(response.body, c.body) << "the body bytes stay raw";
    }
}

TEST(SessionTransport, ABodyThatBreaksOffIsKeptAndTheStatusTextFollows)
{
    for (const Ending ending : {Ending::Reset, Ending::Stall}) {
        RecordingServer server{[ending](const RecordedRequest&) {
            return Reply{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nfirst part", ending};
        }};
        HttpRequest request;
        request.url = server.url("/part");
        request.timeoutSeconds = 1;
        const HttpResponse response = sessionTransport(request);
        EXPECT_EQ(response.statusText, "200 OK");
        EXPECT_EQ(response.text, "first part");
        EXPECT_EQ(response.body, "first part");
    }
}

} // namespace
} // namespace orvane
