#include "TransportLines.h"
#include "net/Transport.h"
#include "support/RecordingServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

using support::RecordedRequest;
using support::RecordingServer;
using support::Reply;
using Lines = std::vector<std::string>;

using test::hostLine;
using test::kFormType;
using test::kIeAgent;

TEST(RequestObjectTransport, GetSendsTheDefaultHeaderLinesInOrder)
{
    RecordingServer server{[](const RecordedRequest&) {
        return Reply::ok("hello");
    }};
    const std::string url = server.url("/api/?action=getSummary&token=t1");

    EXPECT_EQ(requestObjectTransport(RequestKind::ReadOnly, url), "hello");

    const RecordedRequest seen = server.lastRequest();
    EXPECT_EQ(seen.requestLine, "GET /api/?action=getSummary&token=t1 HTTP/1.1");
    EXPECT_EQ(seen.headerLines, (Lines{hostLine(server), "Accept: */*", "Referer: " + url,
                                       "Accept-Language: zh-cn", kIeAgent, kFormType}));
    EXPECT_EQ(seen.body, "");
}

TEST(RequestObjectTransport, PostSendsTheBodyAfterTheDefaultsWithItsLength)
{
    RecordingServer server{[](const RecordedRequest&) {
        return Reply::ok("yes");
    }};
    const std::string url = server.url("/api/?t=login");

    EXPECT_EQ(requestObjectTransport(RequestKind::ReadOnly, url, HttpMethod::Post, "zh=a&mm=b"), "yes");

    const RecordedRequest seen = server.lastRequest();
    EXPECT_EQ(seen.requestLine, "POST /api/?t=login HTTP/1.1");
    EXPECT_EQ(seen.headerLines, (Lines{hostLine(server), "Accept: */*", "Referer: " + url,
                                       "Accept-Language: zh-cn", kIeAgent, kFormType, "Content-Length: 9"}));
    EXPECT_EQ(seen.body, "zh=a&mm=b");
}

TEST(RequestObjectTransport, CallerHeadersAndCookiesComeFirstAndReplaceTheirDefaults)
{
    RecordingServer server;
    HttpRequest request;
    request.url = server.url("/x");
    request.cookies = "a=1;b=2";
    // A line with a bare line feed would smuggle in a header of its own; it is left out.
    request.headers = "User-Agent: Mine/1.0\r\nX-Extra:  two words \r\nX-Bad: a\nEvil: b\r\n"
                      "Content-Type: text/plain";

    requestObjectTransport(request);

    const RecordedRequest seen = server.lastRequest();
    EXPECT_EQ(seen.headerLines, (Lines{hostLine(server), "Cookie: a=1;b=2", "User-Agent: Mine/1.0",
                                       "X-Extra: two words", "Content-Type: text/plain", "Accept: */*",
                                       "Referer: " + request.url, "Accept-Language: zh-cn"}));
    EXPECT_EQ(seen.headerCount("User-Agent"), 1u);
}

TEST(RequestObjectTransport, MethodChoosesTheRequestLineAndPutIsSentAsGet)
{
    RecordingServer server{[](const RecordedRequest&) {
        return Reply::ok("body");
    }};
    const std::vector<std::pair<HttpMethod, std::string>> cases = {{HttpMethod::Get, "GET"},
                                                                   {HttpMethod::Post, "POST"},
                                                                   {HttpMethod::Head, "HEAD"},
                                                                   {HttpMethod::Put, "GET"}};
    for (const auto& [chosen, method] : cases) {
        HttpRequest request;
        request.url = server.url("/m");
        request.method = chosen;
        const HttpResponse response = requestObjectTransport(request);
        EXPECT_EQ(server.lastRequest().method(), method) << method;
        EXPECT_EQ(response.body, method == "HEAD" ? "" : "body") << method;
        EXPECT_EQ(response.status, 200) << method;
    }
}

TEST(RequestObjectTransport, ErrorStatusesAreAnswersWithHeadersAndCookies)
{
    RecordingServer server{[](const RecordedRequest&) {
        return Reply::answer(404, "Not Found", "missing", {"set-cookie: sid=9; Path=/", "Set-Cookie: b=3"});
    }};
    HttpRequest request;
    request.url = server.url("/gone");
    request.cookies = "a=1; b=2";

    const HttpResponse response = requestObjectTransport(request);

    EXPECT_EQ(response.body, "missing");
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.headers, "Set-Cookie: sid=9; Path=/\r\nSet-Cookie: b=3\r\nContent-Length: 7\r\n");
    EXPECT_EQ(response.receivedCookies, "sid=9; b=3");
    EXPECT_EQ(response.cookies, "a=1;b=3;sid=9;");
}

TEST(RequestObjectTransport, UnreachableServerGivesEmptyBytes)
{
    HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(support::closedPort()) + "/x";
    request.cookies = "a=1; b=2";
    const HttpResponse response = requestObjectTransport(request);
    EXPECT_EQ(response.body, "");
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(response.headers, "");
    EXPECT_EQ(response.cookies, "a=1;b=2");
    EXPECT_EQ(requestObjectTransport(RequestKind::ReadOnly, "not a url"), "");
}

// The proxy is the recording server itself; the target host is never looked up.
TEST(RequestObjectTransport, ProxyCredentialsGoToTheProxyOrWithFlagZeroToTheServer)
{
    struct Case {
        ProxyCredentials credentials;
        Reply challenge;
        std::string answerHeader;
    };
    const std::vector<Case> cases = {
        {ProxyCredentials::ForProxy,
         Reply::answer(407, "Proxy Authentication Required", "", {"Proxy-Authenticate: Basic realm=\"p\""}),
         "Proxy-Authorization"},
        {ProxyCredentials::ForServer,
         Reply::answer(401, "Unauthorized", "", {"WWW-Authenticate: Basic realm=\"s\""}), "Authorization"},
    };
    for (const Case& c : cases) {
        RecordingServer proxy{[&c](const RecordedRequest& seen) {
            return seen.header(c.answerHeader) ? Reply::ok("through") : c.challenge;
        }};
        HttpRequest request;
        request.url = "http://orvane.invalid/a?b=1";
        request.proxy = "127.0.0.1:" + std::to_string(proxy.port());
        request.proxyUser = "user";
        request.proxyPassword = "pw";
        request.proxyCredentials = c.credentials;

        EXPECT_EQ(requestObjectTransport(request).body, "through") << static_cast<int>(c.credentials);

        const RecordedRequest seen = proxy.lastRequest();
        EXPECT_EQ(seen.requestLine, "GET http://orvane.invalid/a?b=1 HTTP/1.1");
        EXPECT_EQ(seen.header("Host"), "orvane.invalid");
        EXPECT_EQ(seen.header(c.answerHeader), "Basic dXNlcjpwdw==") << static_cast<int>(c.credentials);
    }
}

} // namespace
} // namespace orvane
