// Requests that take a number, move money or change an account go out at most once: a server
// that reads one and closes the connection without answering sees it once, and the wrapper's
// caller gets the failure it reports for a lost answer. A poll whose kept connection was closed
// goes again on a new one and gets its answer.
#include "member/ApiAccount.h"
#include "member/Withdrawal.h"
#include "protocol/PlatformClient.h"
#include "receive/NumberRequests.h"
#include "support/RecordingServer.h"
#include "text/Text.h"

#include <gtest/gtest.h>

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

const std::string kSalt = "582716";

PlatformClient clientOf(const RecordingServer& server)
{
    return PlatformClient({server.url("/api/"), server.url("/api/cv1/")}, kSalt, {"user01", "secret", "tok"});
}

// The form text of a request: a sealed body deciphered, otherwise the query and the body.
std::string formTextOf(const RecordedRequest& seen)
{
    if (seen.target() == "/api/cv1/") {
        return unsealText(seen.body, kSalt);
    }
    return seen.target() + "&" + seen.body;
}

struct WrapperCase {
    const char* name;
    std::string marker;                                // found in the form text of the changing request only
    std::function<void(const PlatformClient&)> warmUp; // a read-only request on the same transport
    std::function<void(const PlatformClient&)> sendAndCheck;
};

TEST(ChangingRequests, ALostAnswerIsOneRequestAndTheCallersFailure)
{
    const std::vector<WrapperCase> cases = {
        {"getPhone", "action=getPhone",
         [](const PlatformClient& c) { requestMessage(c, "1001", "13800000000"); },
         [](const PlatformClient& c) {
             const PhoneAnswer answer = requestPhone(c, PhoneQuery{"1001"});
             EXPECT_FALSE(answer.hasNumber);
             EXPECT_EQ(answer.numberOrMessage, "");
         }},
        {"withdrawal", "?t=carry",
         [](const PlatformClient& c) { c.form(RequestKind::ReadOnly, "?t=getcarry", {}); },
         [](const PlatformClient& c) {
             const Outcome outcome = requestWithdrawal(c, {"10", "0.5"});
             EXPECT_EQ(outcome.kind, OutcomeKind::NoAnswer);
             EXPECT_EQ(outcome.message->text, utf8ToGbk("网络连接失败，请检查网络后重试"));
         }},
        {"API account name (sealed)", "t=edit_api",
         [](const PlatformClient& c) {
             c.sealed(RequestKind::ReadOnly, {{"t", "vipinfo", true}});
         },
         [](const PlatformClient& c) {
             const ApiAccountSave saved = saveApiAccount(c, "newname01", {"q", "a"});
             EXPECT_FALSE(saved.value.has_value());
             EXPECT_EQ(saved.kind, OutcomeKind::NoAnswer);
             EXPECT_EQ(saved.message->text, utf8ToGbk("失败了，请重试"));
         }},
    };
    for (const WrapperCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingServer server{[&c](const RecordedRequest& seen) {
            return contains(formTextOf(seen), c.marker) ? Reply{"", Ending::Close} : Reply::ok("0|none");
        }};
        const PlatformClient client = clientOf(server);
        c.warmUp(client); // leaves a kept connection behind
        c.sendAndCheck(client);

        std::vector<RecordedRequest> changing = server.requests();
        std::erase_if(changing,
                      [&c](const RecordedRequest& seen) { return !contains(formTextOf(seen), c.marker); });
        ASSERT_EQ(changing.size(), 1u);
        EXPECT_NE(changing[0].connection, server.requests()[0].connection);
    }
}

TEST(ReadOnlyRequests, APollOnAKeptConnectionTheServerClosedIsAnswered)
{
    std::atomic<int> polls{0};
    RecordingServer server{[&polls](const RecordedRequest&) {
        // The second poll comes on the kept connection, which the server then drops.
        return ++polls == 2 ? Reply{"", Ending::Close} : Reply::ok("1|123456");
    }};
    const PlatformClient client = clientOf(server);
    EXPECT_TRUE(requestMessage(client, "1001", "13800000000").received);
    const SmsAnswer second = requestMessage(client, "1001", "13800000000");
    EXPECT_TRUE(second.received);
    EXPECT_EQ(second.message, "123456");
    EXPECT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(server.lastRequest().connection, 2);
}

} // namespace
} // namespace orvane
