// Behaviour the three transports share: redirects, time-outs, broken connections, large bodies,
// connection reuse and TLS.
#include "net/Transport.h"
#include "support/RecordingServer.h"
#include "text/Text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace orvane {
namespace {

using namespace std::chrono_literals;
using support::Ending;
using support::RecordedRequest;
using support::RecordingServer;
using support::Reply;
using support::Security;

const std::string kNoAnswer = utf8ToGbk("712 服务器未响应!");

HttpRequest requestFor(std::string url, HttpMethod method = HttpMethod::Get, std::string body = {})
{
    HttpRequest request;
    request.url = std::move(url);
    request.kind = RequestKind::ReadOnly;
    request.method = method;
    request.body = std::move(body);
    request.timeoutSeconds = 1;
    return request;
}

// Redirects /from to the given location; every other path answers with its own target.
RecordingServer::Handler redirecting(int status, const std::string& location)
{
    return [status, location](const RecordedRequest& seen) {
        return seen.target() == "/from" ? Reply::redirect(status, location)
                                        : Reply::ok("at " + seen.target());
    };
}

TEST(TransportRedirects, AreFollowedUnlessSwitchedOff)
{
    RecordingServer server{redirecting(302, "/to?x=1")};
    HttpRequest request = requestFor(server.url("/from"));

    EXPECT_EQ(requestObjectTransport(request).body, "at /to?x=1");
    EXPECT_EQ(sessionTransport(request).text, "at /to?x=1");
    EXPECT_EQ(inetTransport(request).body, "at /to?x=1");
    EXPECT_EQ(server.requests().size(), 6u);

    request.noRedirect = true;
    const HttpResponse response = requestObjectTransport(request);
    EXPECT_EQ(response.status, 302);
    EXPECT_EQ(sessionTransport(request).location, "/to?x=1");
    EXPECT_EQ(inetTransport(request).status, 302);
    EXPECT_EQ(server.requests().size(), 9u);
}

TEST(TransportRedirects, PostTurnsIntoGetExceptOn307And308)
{
    struct Case {
        int status;
        std::string method;
        std::string body;
    };
    const std::vector<Case> cases = {
        {301, "GET", ""}, {302, "GET", ""}, {303, "GET", ""}, {307, "POST", "a=1"}, {308, "POST", "a=1"}};
    for (const Case& c : cases) {
        RecordingServer server{redirecting(c.status, "/to")};
        EXPECT_EQ(sessionTransport(requestFor(server.url("/from"), HttpMethod::Post, "a=1")).text, "at /to")
            << c.status;
        const RecordedRequest seen = server.lastRequest();
        EXPECT_EQ(seen.method(), c.method) << c.status;
        EXPECT_EQ(seen.body, c.body) << c.status;
        EXPECT_EQ(seen.header("Content-Length").has_value(), c.method == "POST") << c.status;
    }
}

TEST(TransportRedirects, OnlyHttpAndHttpsTargetsAreFollowed)
{
    for (const std::string target : {"ftp://127.0.0.1/x", "file:///etc/passwd", "gopher://127.0.0.1/"}) {
        RecordingServer server{redirecting(302, target)};
        const HttpRequest request = requestFor(server.url("/from"));
        EXPECT_EQ(requestObjectTransport(request).body, "") << target;
        EXPECT_EQ(sessionTransport(request).statusText, kNoAnswer) << target;
        EXPECT_EQ(inetTransport(request).body, "") << target;
        EXPECT_EQ(server.requests().size(), 3u) << target;
    }
}

TEST(TransportRedirects, ALocationOutsidePrintableAsciiIsStillFollowed)
{
    RecordingServer server{redirecting(302, "/\xD6\xD0")};
    const std::string answer = requestObjectTransport(requestFor(server.url("/from"))).body;
    EXPECT_TRUE(answer.starts_with("at /")) << answer;
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST(TransportRedirects, AnEndlessChainGivesUpAfterTenHops)
{
    RecordingServer server{redirecting(302, "/from")};
    EXPECT_EQ(sessionTransport(requestFor(server.url("/from"))).statusText, kNoAnswer);
    EXPECT_EQ(server.requests().size(), 11u);
}

// The three transports, each giving the body it returned.
const std::vector<std::pair<const char*, std::string (*)(const HttpRequest&)>> kBodyOf = {
    {"request object",
     [](const HttpRequest& r) {
         return requestObjectTransport(r).body;
     }},
    {"session",
     [](const HttpRequest& r) {
         return sessionTransport(r).text;
     }},
    {"inet",
     [](const HttpRequest& r) {
         return inetTransport(r).body;
     }},
};

// A request carrying every line a caller may send about itself: cookies, credentials, a referrer.
HttpRequest withCallerLines(std::string url)
{
    HttpRequest request = requestFor(std::move(url));
    request.headers =
        "Authorization: Basic dXNlcjpwdw==\r\nReferer: http://127.0.0.1/api/?action=getPhone&token=t0k"
        "\r\nX-Trace: 7";
    request.cookies = "sid=42";
    return request;
}

TEST(TransportRedirects, AnotherOriginLearnsNoneOfTheCallersCookiesCredentialsOrReferrer)
{
    RecordingServer landing{[](const RecordedRequest&) {
        return Reply::ok("landed");
    }};
    const std::string otherPort = landing.url("/landing");
    const std::string otherHost = "http://localhost:" + std::to_string(landing.port()) + "/landing";
    for (const std::string& target : {otherPort, otherHost}) {
        RecordingServer origin{[&target](const RecordedRequest&) {
            return Reply::answer(302, "Found", "", {"Location: " + target, "Set-Cookie: fresh=1"});
        }};
        for (const auto& [name, bodyOf] : kBodyOf) {
            HttpRequest request = withCallerLines(origin.url("/from"));
            // the session stack carries cookies
            request.cookieList =
                std::string_view(name) == "session" ? CookieList::Merged : CookieList::Unchanged;
            EXPECT_EQ(bodyOf(request), "landed") << name << " to " << target;
            const RecordedRequest seen = landing.lastRequest();
            EXPECT_EQ(seen.headerCount("Cookie"), 0u) << name << " to " << target;
            EXPECT_EQ(seen.headerCount("Authorization"), 0u) << name << " to " << target;
            EXPECT_EQ(seen.headerCount("Referer"), 0u) << name << " to " << target;
            EXPECT_EQ(seen.header("X-Trace"), "7") << name << " to " << target;
            EXPECT_EQ(origin.lastRequest().header("Cookie"), "sid=42") << name;
        }
    }
}

TEST(TransportRedirects, TheSameOriginGetsTheCallersLinesAsTheyWent)
{
    RecordingServer server{redirecting(302, "/to")};
    for (const auto& [name, bodyOf] : kBodyOf) {
        EXPECT_EQ(bodyOf(withCallerLines(server.url("/from"))), "at /to") << name;
        const std::vector<RecordedRequest> seen = server.requests();
        ASSERT_GE(seen.size(), 2u);
        const RecordedRequest& first = seen[seen.size() - 2];
        const RecordedRequest& second = seen.back();
        EXPECT_EQ(second.requestLine, "GET /to HTTP/1.1") << name;
        EXPECT_EQ(second.headerLines, first.headerLines) << name;
        EXPECT_EQ(second.header("Cookie"), "sid=42") << name;
        EXPECT_EQ(second.header("Referer"), "http://127.0.0.1/api/?action=getPhone&token=t0k") << name;
    }
}

TEST(TransportBodies, AnAnswerWhoseLengthIsAmbiguousIsAFailure)
{
    struct Case {
        std::string lengthLines;
        std::string body; // empty: the answer is a failure
    };
    const std::vector<Case> cases = {
        {"Content-Length: 3\r\nContent-Length: 5", ""},
        {"Content-Length: 5\r\ncontent-length: 3", ""},
        {"Content-Length: 3, 5", ""},
        {"Content-Length: 3abc", ""},
        {"Content-Length: -5", ""},
        {"Content-Length: ", ""},
        {"Content-Length: 5\r\nContent-Length: 5", "hello"},
        {"Content-Length: 5, 5", "hello"},
        {"Content-Length:5", "hello"},
    };
    for (const Case& c : cases) {
        RecordingServer server{[&c](const RecordedRequest&) {
            return Reply{"HTTP/1.1 200 OK\r\n" + c.lengthLines + "\r\n\r\nhello", Ending::Close};
        }};
        for (const auto& [name, bodyOf] : kBodyOf) {
            EXPECT_EQ(bodyOf(requestFor(server.url("/l"))), c.body) << name << ": " << c.lengthLines;
        }
        if (c.body.empty()) {
            EXPECT_EQ(sessionTransport(requestFor(server.url("/l"))).statusText, kNoAnswer) << c.lengthLines;
            EXPECT_EQ(requestObjectTransport(requestFor(server.url("/l"))).status, 0) << c.lengthLines;
        }
    }
}

TEST(TransportTimeouts, AStalledServerFailsWithinTheTimeout)
{
    // Each stall comes on a connection that has just carried an answer, and on a fresh one.
    RecordingServer server{[](const RecordedRequest& seen) {
        return seen.target() == "/warm" ? Reply::ok("warm") : Reply{"", Ending::Stall};
    }};
    const HttpRequest warm = requestFor(server.url("/warm"));
    const HttpRequest stall = requestFor(server.url("/stall"));
    EXPECT_EQ(requestObjectTransport(warm).body, "warm");
    EXPECT_EQ(requestObjectTransport(stall).body, "");
    EXPECT_EQ(sessionTransport(warm).text, "warm");
    EXPECT_EQ(sessionTransport(stall).statusText, kNoAnswer);
    EXPECT_EQ(inetTransport(warm).body, "warm");
    EXPECT_EQ(inetTransport(stall).body, "");
    EXPECT_EQ(sessionTransport(stall).statusText, kNoAnswer);
    EXPECT_EQ(server.connections(), 4);
}

TEST(TransportTimeouts, ASlowButSteadyAnswerIsNotCutOff)
{
    // Six pieces 300 ms apart take longer than the one-second time-out, which only counts
    // time without a byte.
    const std::string body(60, 'x');
    RecordingServer server{[&body](const RecordedRequest&) {
        Reply reply = Reply::ok(body);
        reply.pieceSize = (reply.bytes.size() + 5) / 6;
        reply.pause = 300ms;
        return reply;
    }};
    EXPECT_EQ(requestObjectTransport(requestFor(server.url("/slow"))).body, body);
}

TEST(TransportConnections, AResetWithoutAnswerIsAFailure)
{
    RecordingServer server{[](const RecordedRequest&) {
        return Reply{"", Ending::Reset};
    }};
    const HttpRequest request = requestFor(server.url("/reset"));
    EXPECT_EQ(requestObjectTransport(request).body, "");
    EXPECT_EQ(sessionTransport(request).statusText, kNoAnswer);
    EXPECT_EQ(inetTransport(request).body, "");
}

TEST(TransportConnections, AHeadThatBreaksOffIsAFailure)
{
    const std::vector<Reply> cuts = {
        {"HTTP/1.1 200 OK\r\nContent-Le", Ending::Close},
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", Ending::Close},
        {"HTTP/1.1 200 OK\r\n", Ending::Close},
        {"HTTP/1.1 200 OK\r\nContent-Le", Ending::Reset},
        {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nX-A: 1", Ending::Close},
    };
    for (const Reply& cut : cuts) {
        RecordingServer server{[&cut](const RecordedRequest&) {
            return cut;
        }};
        const HttpRequest request = requestFor(server.url("/cut"));
        const HttpResponse viaRequestObject = requestObjectTransport(request);
        EXPECT_EQ(viaRequestObject.status, 0) << cut.bytes;
        EXPECT_EQ(viaRequestObject.headers, "") << cut.bytes;
        EXPECT_EQ(sessionTransport(request).statusText, kNoAnswer) << cut.bytes;
        EXPECT_EQ(inetTransport(request).status, 0) << cut.bytes;
    }
}

TEST(TransportConnections, RequestObjectGivesNothingForABodyThatBreaksOff)
{
    RecordingServer server{[](const RecordedRequest&) {
        return Reply{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nfirst part", Ending::Reset};
    }};
    EXPECT_EQ(requestObjectTransport(requestFor(server.url("/part"))).body, "");
}

TEST(TransportBodies, LargeAndChunkedBodiesArriveWhole)
{
    std::string large(3 << 20, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<char>(i * 7 + i / 251);
    }
    RecordingServer server{[&large](const RecordedRequest& seen) {
        return seen.target() == "/chunked" ? Reply::chunked(large.substr(0, 200000), 777) : Reply::ok(large);
    }};
    EXPECT_EQ(requestObjectTransport(RequestKind::ReadOnly, server.url("/large")), large);
    EXPECT_EQ(inetTransport(requestFor(server.url("/chunked"))).body, large.substr(0, 200000));
    EXPECT_EQ(sessionTransport(requestFor(server.url("/chunked"))).body, large.substr(0, 200000));

    // A large request body goes out at once, without asking the server to continue first.
    requestObjectTransport(RequestKind::ReadOnly, server.url("/upload"), HttpMethod::Post, large);
    EXPECT_EQ(server.lastRequest().body, large);
    EXPECT_EQ(server.lastRequest().header("Expect"), std::nullopt);
}

TEST(TransportBodies, ACallerContentLengthCannotBreakTheFraming)
{
    RecordingServer server;
    HttpRequest request = requestFor(server.url("/f"), HttpMethod::Post, "abc");
    request.headers = "Content-Length: 999\r\nTransfer-Encoding: chunked";
    EXPECT_EQ(sessionTransport(request).statusText, "200 OK");
    EXPECT_EQ(requestObjectTransport(RequestKind::ReadOnly, server.url("/after"), HttpMethod::Post, "defg"),
              "");
    const std::vector<RecordedRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].header("Content-Length"), "3");
    EXPECT_EQ(seen[0].header("Transfer-Encoding"), std::nullopt);
    EXPECT_EQ(seen[0].body, "abc");
    EXPECT_EQ(seen[1].body, "defg");
}

TEST(TransportProxies, WithoutAProxyTheEnvironmentsProxyIsNotUsed)
{
    RecordingServer server{[](const RecordedRequest&) {
        return Reply::ok("direct");
    }};
    const std::string deadProxy = "http://127.0.0.1:" + std::to_string(support::closedPort());
    ::setenv("http_proxy", deadProxy.c_str(), 1);
    ::setenv("HTTPS_PROXY", deadProxy.c_str(), 1);
    const HttpRequest request = requestFor(server.url("/d"));
    const std::string viaRequestObject = requestObjectTransport(request).body;
    const std::string viaSession = sessionTransport(request).text;
    const std::string viaInet = inetTransport(request).body;
    ::unsetenv("http_proxy");
    ::unsetenv("HTTPS_PROXY");
    EXPECT_EQ(viaRequestObject, "direct");
    EXPECT_EQ(viaSession, "direct");
    EXPECT_EQ(viaInet, "direct");
}

TEST(TransportUrls, GbkTextAndSpacesGoOutPercentEncodedUtf8)
{
    RecordingServer server;
    requestObjectTransport(RequestKind::ReadOnly,
                           server.url("/q?name=\xD6\xD0\xCE\xC4 x")); // "中文 x" in GBK
    EXPECT_EQ(server.lastRequest().target(), "/q?name=%E4%B8%AD%E6%96%87%20x");
}

TEST(TransportConnections, ARequestSeriesSharesOneConnection)
{
    RecordingServer server{[](const RecordedRequest&) {
        return Reply::ok("1|ok");
    }};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(requestObjectTransport(RequestKind::ReadOnly,
                                         server.url("/api/?action=getMessage&n=" + std::to_string(i))),
                  "1|ok");
        EXPECT_EQ(sessionTransport(RequestKind::ReadOnly, server.url("/api/cv1/"), HttpMethod::Post, "AB"),
                  "1|ok");
        EXPECT_EQ(inetTransport(requestFor(server.url("/img"))).body, "1|ok");
    }
    EXPECT_EQ(server.requests().size(), 9u);
    EXPECT_EQ(server.connections(), 1);
    for (const RecordedRequest& seen : server.requests()) {
        EXPECT_EQ(seen.connection, 1);
    }
}

TEST(TransportConnections, AConnectionTheServerClosedIsReplaced)
{
    RecordingServer server{[](const RecordedRequest&) {
        return Reply{Reply::ok("done").bytes, Ending::Close};
    }};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(requestObjectTransport(RequestKind::ReadOnly, server.url("/c")), "done");
    }
    EXPECT_EQ(server.connections(), 3);
}

TEST(TransportConnections, ARequestAKeptConnectionDropsUnansweredGoesAgainOnANewOne)
{
    std::atomic<int> requests{0};
    RecordingServer server{[&requests](const RecordedRequest&) {
        // The second request comes on the kept connection, which the server then drops.
        return ++requests == 2 ? Reply{"", Ending::Close} : Reply::ok("answer");
    }};
    EXPECT_EQ(sessionTransport(RequestKind::ReadOnly, server.url("/one"), HttpMethod::Post, "a=1"), "answer");
    EXPECT_EQ(sessionTransport(RequestKind::ReadOnly, server.url("/two"), HttpMethod::Post, "a=2"), "answer");
    const std::vector<RecordedRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].connection, 1);
    EXPECT_EQ(seen[2].connection, 2);
    EXPECT_EQ(seen[2].target(), "/two");
    EXPECT_EQ(seen[2].body, "a=2");
}

TEST(TransportConnections, BytesAfterAnAnswerAreNeverTakenForTheNextOne)
{
    RecordingServer server{[](const RecordedRequest& seen) {
        return seen.target() == "/extra" ? Reply{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"
                                                 "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nforged"}
                                         : Reply::ok("real");
    }};
    EXPECT_EQ(requestObjectTransport(RequestKind::ReadOnly, server.url("/extra")), "ok");
    EXPECT_EQ(requestObjectTransport(RequestKind::ReadOnly, server.url("/next")), "real");
    EXPECT_EQ(server.connections(), 2);
}

TEST(TransportConnections, AHeadAnswerEndsWithItsHead)
{
    RecordingServer server{[](const RecordedRequest& seen) {
        return seen.method() == "HEAD" ? Reply{"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n"}
                                       : Reply::ok("body");
    }};
    const HttpResponse head = sessionTransport(requestFor(server.url("/h"), HttpMethod::Head));
    EXPECT_EQ(head.statusText, "200 OK");
    EXPECT_EQ(head.body, "");
    EXPECT_EQ(requestObjectTransport(RequestKind::ReadOnly, server.url("/g")), "body");
    EXPECT_EQ(server.connections(), 1);
}

TEST(TransportConnections, AHostNameIsResolvedAndAServerNotReachedIsAConnectionFailure)
{
    RecordingServer server{[](const RecordedRequest&) {
        return Reply::ok("by name");
    }};
    const std::string byName = "http://localhost:" + std::to_string(server.port()) + "/n";
    EXPECT_EQ(requestObjectTransport(RequestKind::ReadOnly, byName), "by name");
    EXPECT_EQ(server.lastRequest().header("Host"), "localhost:" + std::to_string(server.port()));
    const std::string noConnection = utf8ToGbk("703 创建WinHttp连接失败!");
    EXPECT_EQ(sessionTransport(requestFor("http://orvane.invalid/x")).statusText, noConnection);
    const std::string closed = "http://127.0.0.1:" + std::to_string(support::closedPort()) + "/x";
    EXPECT_EQ(sessionTransport(requestFor(closed)).statusText, noConnection);
}

TEST(TransportConnections, ParallelCallsEachGetTheirOwnAnswer)
{
    RecordingServer server{[](const RecordedRequest& seen) {
        return Reply::ok(seen.target());
    }};
    std::vector<std::thread> workers;
    std::vector<int> wrong(4, 0);
    workers.reserve(4);
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < 10; ++i) {
                const std::string path = "/w" + std::to_string(w) + "/" + std::to_string(i);
                const std::string answer =
                    i % 2 == 0
                        ? requestObjectTransport(RequestKind::ReadOnly, server.url(path))
                        : sessionTransport(RequestKind::ReadOnly, server.url(path), HttpMethod::Post, "x");
                wrong[w] += answer == path ? 0 : 1;
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
    EXPECT_EQ(server.requests().size(), 40u);
}

class TransportTls : public ::testing::Test {
protected:
    void TearDown() override { setTransportSettings({}); }
};

TEST_F(TransportTls, AServerCertificateNoTrustedAuthoritySignedIsRefused)
{
    RecordingServer server{[](const RecordedRequest&) { return Reply::ok("secret"); }, Security::Tls};
    setTransportSettings({});
    const HttpRequest request = requestFor(server.url("/s"));
    EXPECT_EQ(requestObjectTransport(request).body, "");
    EXPECT_EQ(sessionTransport(request).statusText, utf8ToGbk("711 发送请求失败!"));
    EXPECT_EQ(inetTransport(request).body, "");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(TransportTls, TheConfiguredAuthorityIsTrusted)
{
    RecordingServer server{[](const RecordedRequest&) { return Reply::ok("secret"); }, Security::Tls};
    setTransportSettings({RecordingServer::testCaFile()});
    const HttpRequest request = requestFor(server.url("/s"));
    EXPECT_EQ(requestObjectTransport(request).body, "secret");
    EXPECT_EQ(sessionTransport(request).text, "secret");
    EXPECT_EQ(inetTransport(request).body, "secret");
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(TransportTls, RedirectsMayGoUpToHttpsButNeverDownToHttp)
{
    setTransportSettings({RecordingServer::testCaFile()});
    RecordingServer secure{[](const RecordedRequest&) { return Reply::ok("secure"); }, Security::Tls};
    RecordingServer plain{redirecting(302, secure.url("/landing"))};
    EXPECT_EQ(sessionTransport(requestFor(plain.url("/from"))).text, "secure");

    RecordingServer plainTarget{[](const RecordedRequest&) {
        return Reply::ok("plain");
    }};
    secure.setHandler(redirecting(302, plainTarget.url("/landing")));
    EXPECT_EQ(sessionTransport(requestFor(secure.url("/from"))).statusText, kNoAnswer);
    EXPECT_EQ(requestObjectTransport(requestFor(secure.url("/from"))).body, "");
    EXPECT_TRUE(plainTarget.requests().empty());
}

} // namespace
} // namespace orvane
