// Which connection a request travels on. A read-only request may take a connection an earlier
// call left open, and goes once more on a new one when the server had closed that connection
// without answering; a changing request goes out once, on a connection of its own.
#include "net/Transport.h"
#include "support/RecordingServer.h"
#include "text/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace orvane {
namespace {

using support::Ending;
using support::RecordedRequest;
using support::RecordingServer;
using support::Reply;

struct TransportCase {
    const char* name;
    std::function<HttpResponse(const HttpRequest&)> send;
    std::function<std::string(const HttpResponse&)> body;
    std::function<bool(const HttpResponse&)> failed; // the transport's own failure result
};

const std::vector<TransportCase>& transports()
{
    static const std::vector<TransportCase> cases = {
        {"request object", [](const HttpRequest& r) { return requestObjectTransport(r); },
         [](const HttpResponse& r) { return r.body; },
         [](const HttpResponse& r) {
             return r.status == 0 && r.body.empty() && r.headers.empty();
         }},
        {"session", [](const HttpRequest& r) { return sessionTransport(r); },
         [](const HttpResponse& r) { return r.text; },
         [](const HttpResponse& r) {
             return r.text.empty() && r.statusText == utf8ToGbk("712 服务器未响应!");
         }},
        {"inet", [](const HttpRequest& r) { return inetTransport(r); },
         [](const HttpResponse& r) { return r.body; },
         [](const HttpResponse& r) {
             return r.status == 0 && r.body.empty();
         }},
    };
    return cases;
}

HttpRequest requestFor(std::string url, RequestKind kind, HttpMethod method = HttpMethod::Get)
{
    HttpRequest request;
    request.url = std::move(url);
    request.kind = kind;
    request.method = method;
    request.body = method == HttpMethod::Post ? "a=1" : "";
    request.timeoutSeconds = 2;
    return request;
}

std::vector<RecordedRequest> requestsTo(const RecordingServer& server, std::string_view target)
{
    std::vector<RecordedRequest> found = server.requests();
    std::erase_if(found, [target](const RecordedRequest& seen) { return seen.target() != target; });
    return found;
}

// "/read" is answered; "/change" is read and then its connection closed without an answer.
Reply answerReadsDropChanges(const RecordedRequest& seen)
{
    return seen.target() == "/change" ? Reply{"", Ending::Close} : Reply::ok("read");
}

TEST(RequestKinds, AChangingRequestWhoseAnswerIsLostArrivesOnceAndFails)
{
    for (const TransportCase& transport : transports()) {
        for (const HttpMethod method : {HttpMethod::Get, HttpMethod::Post}) {
            RecordingServer server{answerReadsDropChanges};
            // A kept connection is waiting: a request sent on it and lost would go out again.
            ASSERT_EQ(transport.body(transport.send(requestFor(server.url("/read"), RequestKind::ReadOnly))),
                      "read")
                << transport.name;
            const HttpResponse lost =
                transport.send(requestFor(server.url("/change"), RequestKind::Changing, method));
            EXPECT_TRUE(transport.failed(lost)) << transport.name;

            const std::vector<RecordedRequest> changes = requestsTo(server, "/change");
            ASSERT_EQ(changes.size(), 1u) << transport.name;
            EXPECT_NE(changes[0].connection, requestsTo(server, "/read")[0].connection) << transport.name;
        }
    }
}

TEST(RequestKinds, ARequestThatNamesNoKindGoesOutAsAChangingOne)
{
    for (const TransportCase& transport : transports()) {
        RecordingServer server{answerReadsDropChanges};
        ASSERT_EQ(transport.body(transport.send(requestFor(server.url("/read"), RequestKind::ReadOnly))),
                  "read");
        HttpRequest unnamed;
        unnamed.url = server.url("/change");
        unnamed.timeoutSeconds = 2;
        EXPECT_TRUE(transport.failed(transport.send(unnamed))) << transport.name;
        EXPECT_EQ(requestsTo(server, "/change").size(), 1u) << transport.name;
    }
}

TEST(RequestKinds, AChangingRequestTakesAConnectionOfItsOwnAndLeavesTheKeptOneAlone)
{
    for (const TransportCase& transport : transports()) {
        RecordingServer server{[](const RecordedRequest&) {
            return Reply::ok("ok");
        }};
        EXPECT_EQ(transport.body(transport.send(requestFor(server.url("/read1"), RequestKind::ReadOnly))),
                  "ok");
        EXPECT_EQ(transport.body(transport.send(
                      requestFor(server.url("/change1"), RequestKind::Changing, HttpMethod::Post))),
                  "ok");
        EXPECT_EQ(transport.body(transport.send(
                      requestFor(server.url("/change2"), RequestKind::Changing, HttpMethod::Post))),
                  "ok");
        EXPECT_EQ(transport.body(transport.send(requestFor(server.url("/read2"), RequestKind::ReadOnly))),
                  "ok");

        const std::vector<RecordedRequest> seen = server.requests();
        ASSERT_EQ(seen.size(), 4u) << transport.name;
        EXPECT_EQ(seen[3].connection, seen[0].connection) << transport.name;
        EXPECT_NE(seen[1].connection, seen[0].connection) << transport.name;
        EXPECT_NE(seen[2].connection, seen[0].connection) << transport.name;
        EXPECT_NE(seen[2].connection, seen[1].connection) << transport.name;
        EXPECT_EQ(server.connections(), 3) << transport.name;
    }
}

TEST(RequestKinds, AReadOnlyRequestOnAConnectionClosedUnansweredGoesAgainOnANewOne)
{
    for (const TransportCase& transport : transports()) {
        std::atomic<int> requests{0};
        RecordingServer server{[&requests](const RecordedRequest&) {
            // The second request comes on the kept connection, which the server then drops.
            return ++requests == 2 ? Reply{"", Ending::Close} : Reply::ok("answer");
        }};
        EXPECT_EQ(transport.body(transport.send(requestFor(server.url("/one"), RequestKind::ReadOnly))),
                  "answer");
        EXPECT_EQ(transport.body(transport.send(requestFor(server.url("/two"), RequestKind::ReadOnly))),
                  "answer")
            << transport.name;

        const std::vector<RecordedRequest> twice = requestsTo(server, "/two");
        ASSERT_EQ(twice.size(), 2u) << transport.name;
        EXPECT_EQ(twice[0].connection, 1) << transport.name;
        EXPECT_EQ(twice[1].connection, 2) << transport.name;
    }
}

TEST(RequestKinds, EachHopOfARedirectedChangingRequestHasAConnectionOfItsOwn)
{
    RecordingServer server{[](const RecordedRequest& seen) {
        return seen.target() == "/change" ? Reply::redirect(303, "/done") : Reply::ok("done");
    }};
    EXPECT_EQ(sessionTransport(requestFor(server.url("/read"), RequestKind::ReadOnly)).text, "done");
    EXPECT_EQ(
        sessionTransport(requestFor(server.url("/change"), RequestKind::Changing, HttpMethod::Post)).text,
        "done");
    const std::vector<RecordedRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].target(), "/done");
    EXPECT_EQ(server.connections(), 3);
}

} // namespace
} // namespace orvane
