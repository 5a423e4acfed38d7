// The three transports against servers that misbehave on purpose: answers too large or endless,
// dripped, broken off, badly framed. Every call ends within its limits with a defined failure.
#include "net/Transport.h"
#include "support/RecordingServer.h"
#include "text/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace orvane {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using support::Ending;
using support::RecordedRequest;
using support::RecordingServer;
using support::Reply;

constexpr std::size_t kCap = 64 * 1024;
const std::string kNoAnswer = utf8ToGbk("712 服务器未响应!");
const std::string kReadFailed = utf8ToGbk("713 读取数据失败!");

std::string manyHeaderLines(std::size_t bytes)
{
    std::string head = "HTTP/1.1 200 OK\r\n";
    for (int n = 0; head.size() < bytes; ++n) {
        head += "X-Filler-" + std::to_string(n) + ": " + std::string(40, 'h') + "\r\n";
    }
    return head + "Content-Length: 2\r\n\r\nok";
}

struct Outcome {
    std::string body;   // RequestObjectTransport and InetTransport: the bytes
    std::string text;   // SessionTransport: the text
    std::string status; // SessionTransport: the status-or-error text
    Clock::duration took{};
};

using Call = std::function<HttpResponse(const HttpRequest&)>;

Outcome run(const Call& call, const std::string& url, int timeoutSeconds)
{
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    request.maxAnswerBytes = kCap;
    const Clock::time_point start = Clock::now();
    const HttpResponse response = call(request);
    return {response.body, response.text, response.statusText, Clock::now() - start};
}

const std::vector<std::pair<const char*, Call>> kTransports = {
    {"request object",
     [](const HttpRequest& r) {
         return requestObjectTransport(r);
     }},
    {"session",
     [](const HttpRequest& r) {
         return sessionTransport(r);
     }},
    {"inet",
     [](const HttpRequest& r) {
         return inetTransport(r);
     }},
};

struct Hostile {
    const char* what;
    std::function<Reply()> reply;
    // What each transport gives: RequestObjectTransport's bytes, SessionTransport's text and
    // status text, InetTransport's bytes.
    std::string requestObject, sessionText, sessionStatus, inet;
};

TEST(HostileServers, EveryCallEndsWithinItsLimitsWithADefinedResult)
{
    const std::vector<Hostile> cases = {
        {"500 MB announced and sent",
         [] {
             return Reply::streamed("HTTP/1.1 200 OK\r\nContent-Length: 524288000\r\n\r\n", 65536, 524288000);
         },
         "", "", kReadFailed, ""},
        {"endless body until the connection closes",
         [] { return Reply::streamed("HTTP/1.1 200 OK\r\n\r\n", 65536, 0); }, "", "", kReadFailed, ""},
        {"endless chunked body", [] { return Reply::endlessChunks(8192); }, "", "", kReadFailed, ""},
        {"1 MB of header lines",
         [] {
             return Reply{manyHeaderLines(1 << 20), Ending::Close};
         },
         "", "", kNoAnswer, ""},
        {"chunk size that is not hexadecimal",
         [] { return Reply{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n"}; },
         "", "", "200 OK", ""},
        {"chunk size beyond 64 bits",
         [] {
             return Reply{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n"
                          "fffffffffffffffffffff\r\nxyz\r\n0\r\n\r\n"};
         },
         "", "abc", "200 OK", "abc"},
        {"connection closed in the head",
         [] {
             return Reply{"HTTP/1.1 200 OK\r\nContent-Le", Ending::Close};
         },
         "", "", kNoAnswer, ""},
        {"connection reset in the head",
         [] {
             return Reply{"HTTP/1.1 200 OK\r\nContent-Le", Ending::Reset};
         },
         "", "", kNoAnswer, ""},
        {"connection closed in the body",
         [] {
             return Reply{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf", Ending::Close};
         },
         "", "half", "200 OK", "half"},
    };
    for (const Hostile& c : cases) {
        RecordingServer server{[&c](const RecordedRequest&) {
            return c.reply();
        }};
        for (const auto& [name, call] : kTransports) {
            SCOPED_TRACE(std::string(c.what) + " / " + name);
            const Outcome outcome = run(call, server.url("/hostile"), 1);
            EXPECT_LT(outcome.took, 2s);
            if (std::string(name) == "session") {
                EXPECT_EQ(outcome.text, c.sessionText);
                EXPECT_EQ(outcome.status, c.sessionStatus);
            } else {
                EXPECT_EQ(outcome.body, std::string(name) == "inet" ? c.inet : c.requestObject);
            }
        }
    }
}

TEST(HostileServers, AnAnswerThatNeverStallsEndsAtTheCallsOverallLimit)
{
    // A byte every 300 ms never trips the one-second stall limit, in the head or in the body; the
    // call as a whole still ends at four times its time-out. The six calls run side by side.
    RecordingServer server{[](const RecordedRequest& seen) {
        return seen.target() == "/head"
                   ? Reply{"HTTP/1.1 200 OK\r\n" + std::string(100, 'X'), Ending::Close, 1, 300ms}
                   : Reply::streamed("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n", 1, 100, 300ms);
    }};
    struct Run {
        std::string what;
        Outcome outcome;
    };
    std::vector<Run> runs;
    for (const char* path : {"/head", "/body"}) {
        for (const auto& [name, call] : kTransports) {
            runs.push_back({std::string(path) + " / " + name, {}});
        }
    }
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        threads.emplace_back([&, i] {
            const auto& [name, call] = kTransports[i % kTransports.size()];
            runs[i].outcome = run(call, server.url(i < kTransports.size() ? "/head" : "/body"), 1);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const Run& r : runs) {
        SCOPED_TRACE(r.what);
        EXPECT_LT(r.outcome.took, 5s);
        EXPECT_EQ(r.outcome.body, "");
        EXPECT_EQ(r.outcome.text, "");
        if (r.what.ends_with("session")) {
            EXPECT_EQ(r.outcome.status, kNoAnswer);
        }
    }
}

TEST(HostileServers, AnAnswerUpToTheCapIsTakenWhole)
{
    const std::string body(kCap, 'b');
    RecordingServer server{[&body](const RecordedRequest& seen) {
        return seen.target() == "/chunked" ? Reply::chunked(body, 1000) : Reply::ok(body);
    }};
    for (const char* path : {"/plain", "/chunked"}) {
        HttpRequest request;
        request.url = server.url(path);
        request.maxAnswerBytes = kCap;
        EXPECT_EQ(requestObjectTransport(request).body, body) << path;
        EXPECT_EQ(sessionTransport(request).text, body) << path;
        EXPECT_EQ(inetTransport(request).body, body) << path;
        request.maxAnswerBytes = kCap - 1;
        EXPECT_EQ(requestObjectTransport(request).body, "") << path;
        EXPECT_EQ(sessionTransport(request).statusText, kReadFailed) << path;
        EXPECT_EQ(inetTransport(request).body, "") << path;
    }
}

} // namespace
} // namespace orvane
