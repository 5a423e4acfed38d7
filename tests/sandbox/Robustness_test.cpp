// The sandbox under malformed, truncated, oversized and concurrent requests: it refuses what it
// cannot read and keeps serving.
#include "RawHttp.h"
#include "SandboxCalls.h"
#include "protocol/StartupRequests.h"
#include "support/SandboxProcess.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace orvane {
namespace {

using sandboxtest::connectTo;
using sandboxtest::exchange;
using sandboxtest::getPhone;
using sandboxtest::sendAll;
using support::SandboxProcess;

// Sends part of a request and leaves.
void sendAndLeave(int port, const std::string& bytes)
{
    const int fd = connectTo(port);
    if (fd >= 0) {
        sendAll(fd, bytes);
        close(fd);
    }
}

std::string statusLine(const std::string& answer)
{
    // Without a line break find returns npos, and the whole text comes back.
    return answer.substr(0, answer.find("\r\n"));
}

std::string bodyOf(const std::string& answer)
{
    const std::size_t headersEnd = answer.find("\r\n\r\n");
    return headersEnd == std::string::npos ? std::string() : answer.substr(headersEnd + 4);
}

std::string randomBytes(std::size_t count, unsigned seed)
{
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

// An array, not a pointer, so that sizeof counts past the zero byte in the middle. The user takes
// one off for the terminating zero and passes the length explicitly; a plain C string would end at
// "/api/".
constexpr char kZeroInTarget[] = "GET /api/\0?t=config HTTP/1.1\r\n\r\n";

class SandboxRobustness : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sandbox_.started()) << sandbox_.error(); }

    void expectStillServing(const std::string& after) const
    {
        // The request goes out on a new client and has to yield a readable configuration; an open
        // port alone is not enough.
        EXPECT_TRUE(requestServerConfig(sandbox_.client(), sandbox_.platform().configPlaceholder).has_value())
            << "after " << after;
    }

    SandboxProcess sandbox_;
};

TEST_F(SandboxRobustness, BrokenHttpIsRefusedAndTheSandboxKeepsServing)
{
    // Ends after a header line, without the blank line that would finish the request. The broken
    // cases append more headers to it, and the truncated ones send it as it is.
    const std::string get = "GET /api/?t=config HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Complete requests that make no sense: each gets a refusal.
    const std::vector<Case> broken = {
        {"random bytes", randomBytes(4096, 7) + "\r\n\r\n"},
        {"random bytes after a request line",
         "POST /api/cv1/ HTTP/1.1\r\n" + randomBytes(2048, 11) + "\r\n\r\n"},
        {"a huge header", get + "X-Big: " + std::string(200000, 'a') + "\r\n\r\n"},
        {"thousands of headers", get +
                                     [] {
                                         // Builds 5000 short header lines and the closing blank
                                         // line, so that the number of headers is tested and not
                                         // the size of one.
                                         std::string lines;
                                         for (int i = 0; i < 5000; ++i) {
                                             lines += "X-" + std::to_string(i) + ": v\r\n";
                                         }
                                         return lines + "\r\n";
                                     }()},
        {"a huge target", "GET /api/?action=getPhone&sid=" + std::string(100000, '1') + " HTTP/1.1\r\n\r\n"},
        {"a negative length", "POST /api/cv1/ HTTP/1.1\r\nContent-Length: -5\r\n\r\nabc"},
        {"an endless length", "POST /api/cv1/ HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\nab"},
        {"a body beyond the limit",
         "POST /api/cv1/ HTTP/1.1\r\nContent-Length: 50000000\r\n\r\n" + std::string(65536, 'A')},
        {"broken chunks",
         "POST /api/?t=login HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nZZ\r\nxx\r\n0\r\n\r\n"},
        {"zero bytes in the request line", std::string(kZeroInTarget, sizeof kZeroInTarget - 1)},
    };
    for (const Case& c : broken) {
        const std::string answer = exchange(sandbox_.port(), c.bytes);
        // Either refused by HTTP, or, where the request still reads as one, by the operation.
        const bool refused =
            !statusLine(answer).starts_with("HTTP/1.1 2") || bodyOf(answer).starts_with("0|");
        // An empty answer, from a connection closed without a word, counts as refused too; the
        // call below then tells a refusal from a crash.
        EXPECT_TRUE(refused) << c.what << ": " << answer.substr(0, 200);
        expectStillServing(c.what);
    }
    // Requests cut off by a client that leaves.
    const std::vector<Case> truncated = {
        {"random bytes", randomBytes(4096, 13)},
        {"a truncated request line", "GET /api/?t=con"},
        {"truncated headers", get},
        {"a truncated body",
         "POST /api/?t=login HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\nzh=demo01"},
    };
    // No answer is read, since these requests never become complete: the last one announces 100
    // bytes of body and sends 9.
    for (const Case& c : truncated) {
        sendAndLeave(sandbox_.port(), c.bytes);
        expectStillServing(c.what);
    }
}

TEST_F(SandboxRobustness, UndecodableOrUnknownOperationsGetAnEmptyAnswer)
{
    const PlatformClient otherSalt(sandbox_.endpoints(), "000000", {"demo01", "demo123456", ""});
    const std::string sealedWithOtherSalt = sealText("u=hq_shop&zh=demo01", "000000");
    struct Case {
        const char* what;
        std::string request;
    };
    const auto post = [](const std::string& target, const std::string& body) {
        return "POST " + target +
               " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
               body;
    };
    const std::vector<Case> cases = {
        {"a sealed body that is no hex", post("/api/cv1/", "not hex at all")},
        {"a sealed body of odd length", post("/api/cv1/", "ABC")},
        {"a sealed body under another key", post("/api/cv1/", sealedWithOtherSalt)},
        {"an empty sealed body", post("/api/cv1/", "")},
        {"an unknown action", "GET /api/?action=noSuchThing&token=x HTTP/1.1\r\n\r\n"},
        {"an unknown form", post("/api/?t=nothing", "zh=demo01")},
        {"no operation", post("/api/", "zh=demo01")},
        {"another path", "GET /elsewhere?t=config HTTP/1.1\r\n\r\n"},
        {"another method", "DELETE /api/?t=config HTTP/1.1\r\n\r\n"},
    };
    for (const Case& c : cases) {
        const std::string answer = exchange(sandbox_.port(), c.request);
        const std::string line = statusLine(answer);
        EXPECT_TRUE(line.starts_with("HTTP/1.1 4")) << c.what << ": " << line;
        EXPECT_TRUE(answer.ends_with("\r\n\r\n")) << c.what << ": no body expected";
    }
    EXPECT_TRUE(otherSalt.sealed(RequestKind::ReadOnly, {{"u", "hq_shop", true}, {"zh", "demo01"}}).empty());
    expectStillServing("undecodable operations");
}

TEST_F(SandboxRobustness, BadPercentEncodingAndStrayBytesAreReadAsTheyStand)
{
    const PlatformClient demo = sandbox_.loggedIn("demo01", "demo123456");
    // Holds a valid token and no end of line yet, so a test can add further pairs behind it.
    const std::string base = "GET /api/?action=getSummary&token=" + demo.credentials().token;
    // A broken escape is kept as it stands, so this token is simply unknown.
    const std::string broken =
        exchange(sandbox_.port(), "GET /api/?action=getSummary&token=%ZZ%4 HTTP/1.1\r\n\r\n");
    EXPECT_EQ(statusLine(broken), "HTTP/1.1 200 OK");
    // The refusal is in the text, not in the HTTP status, which stays 200 for an operation the
    // sandbox could read.
    EXPECT_EQ(actionAnswer(broken.substr(broken.find("\r\n\r\n") + 4)),
              utf8ToGbk("0|登录已失效，请重新登录"));
    // Extra and repeated pairs do not confuse it: the first of a name counts.
    const std::string repeated = exchange(sandbox_.port(), base + "&token=other&%FF%FE=%00 HTTP/1.1\r\n\r\n");
    EXPECT_EQ(statusLine(repeated), "HTTP/1.1 200 OK");
    // The valid token stands before "token=other", so success shows that the first one was used.
    EXPECT_TRUE(actionAnswer(bodyOf(repeated)).starts_with("1|"));
}

TEST_F(SandboxRobustness, ConcurrentClientsAreAllServedConsistently)
{
    constexpr int kClients = 4;
    constexpr int kRounds = 5;
    std::atomic<int> taken = 0;
    std::atomic<int> failures = 0;
    std::vector<std::thread> clients;
    clients.reserve(kClients);
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&] {
            const PlatformClient demo = sandbox_.loggedIn("demo01", "demo123456");
            for (int round = 0; round < kRounds; ++round) {
                std::string status, phone;
                splitFields(getPhone(demo, "1001"), "|", {&status, &phone});
                if (status != "1" || !requestSummary(demo).has_value()) {
                    ++failures;
                    continue;
                }
                ++taken;
                const std::string released =
                    demo.action(RequestKind::Changing, "cancelRecv", {{"phone", phone}, {"sid", "1001"}});
                if (!released.starts_with("1|")) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(taken, kClients * kRounds);
    const std::vector<support::SandboxHold> holds = sandbox_.holds();
    EXPECT_EQ(holds.size(), static_cast<std::size_t>(kClients * kRounds));
    for (const support::SandboxHold& hold : holds) {
        EXPECT_EQ(hold.state, "released");
    }
}

} // namespace
} // namespace orvane
