// What a failure says and how a server text reaches a box: a 5xx answer is a server failure, no
// answer a network failure; the next answer clears the sign; a server text is cut to its message.
#include "protocol/UserMessage.h"

#include "protocol/PlatformClient.h"
#include "protocol/PlatformReach.h"
#include "support/RecordingServer.h"
#include "text/Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace orvane;
using orvane::support::RecordingServer;
using orvane::support::Reply;

namespace {

PlatformClient clientAt(const RecordingServer& server)
{
    return PlatformClient({server.url("/api/"), server.url("/api/cv1/")}, "582716",
                          Credentials{"u", "p", "t"});
}

} // namespace

TEST(ServerMessageText, IsCutToItsMessage)
{
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"a status word and its bar go", utf8ToGbk("0|请先绑定微信OPENID"), utf8ToGbk("请先绑定微信OPENID")},
        {"a negative code too", utf8ToGbk("-1|该号码不存在"), utf8ToGbk("该号码不存在")},
        {"yes and a bar", utf8ToGbk("yes|已通过"), utf8ToGbk("已通过")},
        {"a bar later in the text stays", utf8ToGbk("手机号|13800000000"), utf8ToGbk("手机号|13800000000")},
        {"a whole page is a server failure",
         "<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head><body>nginx</body></html>",
         utf8ToGbk("服务器出错，请稍后重试")},
        {"a page in capitals too", "<HTML><BODY>Internal Server Error</BODY></HTML>",
         utf8ToGbk("服务器出错，请稍后重试")},
        {"line markers become breaks", utf8ToGbk("第一行</br>第二行<br>第三行"),
         utf8ToGbk("第一行\n第二行\n第三行")},
        {"control characters go", std::string("ab\x01\x07\r\ncd\t"), "ab\ncd"},
        {"an own text with brackets stays", utf8ToGbk("<选择区域>"), utf8ToGbk("<选择区域>")},
        {"an own text with line breaks stays", utf8ToGbk("是：释放\n否：保留"),
         utf8ToGbk("是：释放\n否：保留")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(serverMessageText(c.text), c.shown) << c.name;
    }
}

TEST(FailureText, AServerErrorIsNotANetworkFailureAndTheNextAnswerClearsIt)
{
    int status = 502;
    RecordingServer server([&](const support::RecordedRequest&) {
        return Reply::answer(status, "Bad Gateway", "<html><body>502</body></html>");
    });
    const PlatformClient client = clientAt(server);

    // The page of a 5xx answer is no answer.
    EXPECT_EQ(client.action(RequestKind::ReadOnly, "getSummary", {}), "");
    EXPECT_EQ(lastPlatformReach(), PlatformReach::ServerError);
    EXPECT_EQ(networkFailureMessage().text, utf8ToGbk("服务器出错，请稍后重试"));

    status = 200;
    EXPECT_EQ(client.action(RequestKind::ReadOnly, "getSummary", {}), "<html><body>502</body></html>");
    EXPECT_EQ(lastPlatformReach(), PlatformReach::Answered);

    const PlatformClient unreachable(
        {"http://127.0.0.1:" + std::to_string(support::closedPort()) + "/api/", ""}, "582716", Credentials{});
    EXPECT_EQ(unreachable.action(RequestKind::ReadOnly, "getSummary", {}), "");
    EXPECT_EQ(lastPlatformReach(), PlatformReach::NoAnswer);
    EXPECT_EQ(networkFailureMessage().text, utf8ToGbk("网络连接失败，请检查网络后重试"));
}
