#include "TransportLines.h"
#include "net/Transport.h"
#include "support/RecordingServer.h"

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

using test::hostLine;
using test::kFormType;
using test::kIeAgent;

TEST(InetTransport, GetSendsTheDefaultsThenTheUserAgent)
{
    const std::string image("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
    RecordingServer server{[&image](const RecordedRequest&) {
        return Reply::ok(image);
    }};
    HttpRequest request;
    request.url = server.url("/api.php?text=abc");

    const HttpResponse response = inetTransport(request);

    EXPECT_EQ(response.body, image);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.requestHeaders,
              "Accept: */*\r\nReferer: " + request.url + "\r\nAccept-Language: zh-cn\r\n" + kFormType);
    const RecordedRequest seen = server.lastRequest();
    EXPECT_EQ(seen.requestLine, "GET /api.php?text=abc HTTP/1.1");
    EXPECT_EQ(seen.headerLines, (Lines{hostLine(server), "Accept: */*", "Referer: " + request.url,
                                       "Accept-Language: zh-cn", kFormType, kIeAgent}));
}

TEST(InetTransport, CallerAgentAndCookiesAreSentOnce)
{
    RecordingServer server;
    struct Case {
        std::string cookies;
        std::string cookieLine;
    };
    const std::vector<Case> cases = {{"a=1;b=2", "Cookie: a=1;b=2"}, {"Cookie: z=9", "Cookie: z=9"}};
    for (const Case& c : cases) {
        HttpRequest request;
        request.url = server.url("/q");
        request.method = HttpMethod::Post;
        request.body = "k=v";
        request.headers = "User-Agent: Mine/2.0";
        request.cookies = c.cookies;

        inetTransport(request);

        const RecordedRequest seen = server.lastRequest();
        EXPECT_EQ(seen.requestLine, "POST /q HTTP/1.1");
        EXPECT_EQ(seen.headerLines,
                  (Lines{hostLine(server), "User-Agent: Mine/2.0", "Accept: */*", "Referer: " + request.url,
                         "Accept-Language: zh-cn", kFormType, c.cookieLine, "Content-Length: 3"}));
        EXPECT_EQ(seen.body, "k=v");
    }
}

TEST(InetTransport, BodyBytesWinOverTheBodyText)
{
    RecordingServer server;
    HttpRequest request;
    request.url = server.url("/b");
    request.method = HttpMethod::Post;
    request.body = "text";
    request.bodyBytes = std::string("\x00\x01\x02", 3);
    inetTransport(request);
    EXPECT_EQ(server.lastRequest().body, request.bodyBytes);
}

TEST(InetTransport, CookiesAreMergedWithTheMergeFlag)
{
    RecordingServer server{[](const RecordedRequest&) {
        return Reply::ok("img", {"Set-Cookie: q=7; Path=/"});
    }};
    for (const bool merge : {false, true}) {
        HttpRequest request;
        request.url = server.url("/i");
        request.cookies = "p=1";
        request.cookieList = merge ? CookieList::Merged : CookieList::Unchanged;
        const HttpResponse response = inetTransport(request);
        EXPECT_EQ(response.receivedCookies, "q=7");
        EXPECT_EQ(response.cookies, merge ? "p=1;q=7;" : "p=1");
        EXPECT_TRUE(response.headers.starts_with("HTTP/1.1 200 OK\r\n")) << response.headers;
    }
}

TEST(InetTransport, FailureGivesEmptyBytesAndABrokenBodyIsKept)
{
    HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(support::closedPort()) + "/x";
    EXPECT_EQ(inetTransport(request).body, "");

    RecordingServer server{[](const RecordedRequest&) {
        return Reply{"HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nhalf an image", Ending::Reset};
    }};
    request.url = server.url("/broken.png");
    EXPECT_EQ(inetTransport(request).body, "half an image");
}

} // namespace
} // namespace orvane
