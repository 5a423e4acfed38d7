// How a failed request is classified: an error status is a server error, no answer at all a
// network failure, each with its own box unless the command brings its own text.
#include "protocol/Outcome.h"

#include "protocol/PlatformClient.h"
#include "support/RecordingServer.h"
#include "text/Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace orvane;
using orvane::support::RecordingServer;
using orvane::support::Reply;

TEST(Outcome, AFailedRequestIsClassifiedByHowItWent)
{
    RecordingServer server([](const support::RecordedRequest&) {
        return Reply::answer(502, "Bad Gateway", "<html><body>502</body></html>");
    });
    const PlatformClient erring({server.url("/api/"), server.url("/api/cv1/")}, "582716", Credentials{});
    const PlatformClient unreachable(
        {"http://127.0.0.1:" + std::to_string(support::closedPort()) + "/api/", ""}, "582716", Credentials{});
    const UserMessage ownText{utf8ToGbk("服务器响应超时！可能你收藏项目超过服务器储存！")};

    struct Case {
        const char* name;
        const PlatformClient* client;
        std::optional<UserMessage> ownMessage;
        OutcomeKind kind;
        UserMessage shown;
    };
    const std::vector<Case> cases = {
        {"an error status",
         &erring,
         std::nullopt,
         OutcomeKind::ServerError,
         {utf8ToGbk("服务器出错，请稍后重试"), MessageIcon::Information}},
        {"no answer",
         &unreachable,
         std::nullopt,
         OutcomeKind::NoAnswer,
         {utf8ToGbk("网络连接失败，请检查网络后重试"), MessageIcon::Information}},
        {"an error status, the command's own text", &erring, ownText, OutcomeKind::ServerError, ownText},
        {"no answer, the command's own text", &unreachable, ownText, OutcomeKind::NoAnswer, ownText},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.client->action(RequestKind::ReadOnly, "getSummary", {}), "") << c.name;
        const Outcome outcome = c.ownMessage ? Outcome::unanswered(*c.ownMessage) : Outcome::unanswered();
        EXPECT_EQ(outcome.kind, c.kind) << c.name;
        EXPECT_FALSE(outcome.succeeded()) << c.name;
        EXPECT_EQ(outcome.message, std::optional<UserMessage>(c.shown)) << c.name;
    }
}

TEST(Outcome, CarriesWhatARequestBroughtOnlyOnSuccess)
{
    const OutcomeWith<std::string> brought(std::string("13800000000"));
    EXPECT_TRUE(brought.succeeded());
    EXPECT_EQ(brought.value, std::optional<std::string>("13800000000"));
    EXPECT_EQ(brought.message, std::nullopt);

    const OutcomeWith<std::string> refused = Outcome::refused({utf8ToGbk("失败了，请重试")});
    EXPECT_EQ(refused.kind, OutcomeKind::Refused);
    EXPECT_EQ(refused.value, std::nullopt);
}
