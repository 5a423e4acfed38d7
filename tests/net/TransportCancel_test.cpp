// Cancelling calls: a stop token ends one call, cancelAllTransfers ends every call for good.
#include "net/Transport.h"
#include "protocol/PlatformClient.h"
#include "support/RecordingServer.h"
#include "text/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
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

const std::string kNoAnswer = utf8ToGbk("712 服务器未响应!");

// Silent before the head, or after the head and half the body.
Reply stall(const RecordedRequest& seen)
{
    return seen.target() == "/half"
               ? Reply{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf", Ending::Stall}
               : Reply{"", Ending::Stall};
}

struct Transport {
    const char* name;
    std::function<bool(const HttpRequest&)> failed; // the call's result is a transport failure
};

const std::vector<Transport> kTransports = {
    {"request object",
     [](const HttpRequest& r) {
         return requestObjectTransport(r).body.empty();
     }},
    {"session",
     [](const HttpRequest& r) {
         return sessionTransport(r).statusText == kNoAnswer;
     }},
    {"inet",
     [](const HttpRequest& r) {
         return inetTransport(r).body.empty();
     }},
};

// Runs work on a thread, requests a stop once the server has seen the request, and gives how
// long the call went on after that.
Clock::duration timeAfterStop(RecordingServer& server, std::stop_source& source,
                              const std::function<void()>& work)
{
    const std::size_t before = server.requests().size();
    std::future<void> done = std::async(std::launch::async, work);
    while (server.requests().size() == before && done.wait_for(10ms) == std::future_status::timeout) {
    }
    std::this_thread::sleep_for(100ms);
    const Clock::time_point stopped = Clock::now();
    source.request_stop();
    done.wait();
    return Clock::now() - stopped;
}

TEST(TransportCancel, AStopRequestEndsAStalledCallAtOnce)
{
    RecordingServer server{stall};
    for (const Transport& transport : kTransports) {
        for (const char* path : {"/silent", "/half"}) {
            SCOPED_TRACE(std::string(transport.name) + " " + path);
            std::stop_source source;
            HttpRequest request;
            request.url = server.url(path);
            request.timeoutSeconds = 10;
            request.stop = source.get_token();
            bool failed = false;
            const Clock::duration after =
                timeAfterStop(server, source, [&] { failed = transport.failed(request); });
            EXPECT_LT(after, 500ms);
            EXPECT_TRUE(failed);
        }
    }
}

TEST(TransportCancel, ACallWhoseStopWasRequestedBeforeDoesNotGoOut)
{
    RecordingServer server;
    std::stop_source source;
    source.request_stop();
    for (const Transport& transport : kTransports) {
        HttpRequest request;
        request.url = server.url("/never");
        request.stop = source.get_token();
        EXPECT_TRUE(transport.failed(request)) << transport.name;
    }
    EXPECT_EQ(server.requests().size(), 0u);
}

TEST(TransportCancel, AClientWithAStopTokenPassesItToEveryRequest)
{
    RecordingServer server{stall};
    const PlatformClient client({server.url("/api/"), server.url("/api/cv1/")}, "123456",
                                {"user", "pw", "t"});
    const std::vector<std::pair<const char*, std::function<std::string(const PlatformClient&)>>> requests = {
        {"form",
         [](const PlatformClient& c) {
             return c.form(RequestKind::ReadOnly, "?t=x", {});
         }},
        {"form on session",
         [](const PlatformClient& c) {
             return c.formOnSession(RequestKind::ReadOnly, "?t=x", {});
         }},
        {"action",
         [](const PlatformClient& c) {
             return c.action(RequestKind::Changing, "getPhone", {});
         }},
        {"sealed",
         [](const PlatformClient& c) {
             return c.sealedRaw(RequestKind::ReadOnly, {{"a", "1"}});
         }},
        {"sealed on request object",
         [](const PlatformClient& c) {
             return c.sealedOnRequestObject(RequestKind::ReadOnly, {{"a", "1"}});
         }},
    };
    for (const auto& [name, request] : requests) {
        const auto& send = request;
        std::stop_source source;
        const PlatformClient stoppable = client.withStop(source.get_token());
        std::string answer = "unset";
        EXPECT_LT(timeAfterStop(server, source, [&] { answer = send(stoppable); }), 500ms) << name;
        EXPECT_EQ(answer, "") << name;
    }
}

// cancelAllTransfers cannot be taken back, so it runs in a child process of its own.
TEST(TransportCancelDeathTest, CancelAllTransfersEndsRunningCallsAndRefusesNewOnes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Returns the exit code, so that the servers end their threads before the child exits.
    const auto scenario = []() -> int {
        RecordingServer stalling{stall};
        RecordingServer answering{[](const RecordedRequest&) {
            return Reply::ok("fine");
        }};
        HttpRequest working;
        working.url = answering.url("/before");
        if (requestObjectTransport(working).body != "fine") {
            return 1;
        }
        std::vector<std::future<bool>> running;
        for (const Transport& transport : kTransports) {
            running.push_back(std::async(std::launch::async, [&stalling, &transport] {
                HttpRequest request;
                request.url = stalling.url("/silent");
                request.timeoutSeconds = 10;
                return transport.failed(request);
            }));
        }
        while (stalling.requests().size() < kTransports.size()) {
            std::this_thread::sleep_for(10ms);
        }
        const Clock::time_point stopped = Clock::now();
        cancelAllTransfers();
        for (std::future<bool>& call : running) {
            if (!call.get()) {
                return 2;
            }
        }
        if (Clock::now() - stopped > 500ms) {
            return 3;
        }
        for (const Transport& transport : kTransports) {
            working.url = answering.url("/after");
            if (!transport.failed(working)) {
                return 4;
            }
        }
        return answering.requests().size() == 1 ? 0 : 5;
    };
    EXPECT_EXIT(std::exit(scenario()), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace orvane
