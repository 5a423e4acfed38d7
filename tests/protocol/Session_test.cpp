// The session a login answer opens: every field in one piece for an accepted login, nothing at all
// for a refusal, whatever token or base the refusing answer carries.
#include "protocol/Session.h"

#include "support/RecordingServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

const std::string kDeveloper = "\xBF\xAA\xB7\xA2\xD3\xC3\xBB\xA7"; // "开发用户" in GBK
const ApiEndpoints kOld{"http://old/api/", "http://old/api/cv1/"};

TEST(SessionOf, AcceptedAnswerGivesTheWholeSession)
{
    struct Case {
        std::string answer;
        std::string accountBase;
    };
    const std::vector<Case> cases = {
        {"yes</br>api01</br>tok123</br>" + kDeveloper + "</br>x</br>http://moved/api/", "http://moved/api/"},
        {"yes</br>api01</br>tok123</br>" + kDeveloper + "</br>x</br>abcdef", kOld.accountBase},
        {"yes</br>api01</br>tok123</br>" + kDeveloper, kOld.accountBase},
    };
    for (const Case& c : cases) {
        const std::optional<Session> session = sessionOf(parseLoginAnswer(c.answer), "user01", "pa&ss", kOld);
        ASSERT_TRUE(session.has_value()) << c.answer;
        EXPECT_EQ(session->login.account, "user01");
        EXPECT_EQ(session->login.password, "pa&ss");
        EXPECT_EQ(session->login.apiAccount, "api01");
        EXPECT_EQ(session->login.token, "tok123");
        EXPECT_EQ(session->login.userType, UserType::Developer);
        EXPECT_EQ(session->endpoints.accountBase, c.accountBase) << c.answer;
        EXPECT_EQ(session->endpoints.codeBase, kOld.codeBase);
        EXPECT_EQ(session->credentials().token, "tok123");
    }
}

TEST(SessionOf, RefusalCarryingATokenOrBaseGivesNothing)
{
    for (const std::string answer : {
             "no-1</br>api01</br>tok123</br>u</br>x</br>http://moved/api/",
             "no-2</br>api01</br>tok123</br>u</br>x</br>http://moved/api/",
             "no-3</br>api01</br>tok123</br>u</br>x</br>http://moved/api/",
             "yes</br>api01</br>tok123</br>u</br>x</br>http://moved/api/no-2",
             "Yes</br>api01</br>tok123</br>u</br>x</br>http://moved/api/",
             "",
         }) {
        EXPECT_FALSE(sessionOf(parseLoginAnswer(answer), "user01", "secret", kOld).has_value()) << answer;
    }
}

// A platform that accepts the first login, moving the account base to another path of itself,
// and refuses every later one with another token and base.
class LoginPlatform : public ::testing::Test {
protected:
    support::RecordingServer server{[this](const support::RecordedRequest& request) {
        if (request.target().ends_with("?t=login")) {
            const bool first = logins++ == 0;
            return support::Reply::ok(
                first ? "yes</br>api01</br>tok01</br>u</br>x</br>" + server.url("/v2/api/")
                      : "no-1</br>api02</br>tok02</br>u</br>x</br>http://127.0.0.1:1/api/");
        }
        return support::Reply::ok("1%7C9.00%7C3");
    }};
    int logins = 0;
    const PlatformClient anonymous{ApiEndpoints{server.url("/api/"), server.url("/api/cv1/")}, "582716"};
};

TEST_F(LoginPlatform, LaterRequestsGoWithTheSessionAndARefusalOpensNone)
{
    const std::optional<Session> session = logIn(anonymous, "user01", "secret", "");
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->endpoints.accountBase, server.url("/v2/api/"));
    EXPECT_EQ(session->endpoints.codeBase, server.url("/api/cv1/"));

    const PlatformClient client(session->endpoints, "582716", session->credentials());
    EXPECT_TRUE(requestSummary(client).has_value());
    EXPECT_EQ(server.lastRequest().target(), "/v2/api/?action=getSummary&token=tok01");

    // The refusal comes from the moved base and opens no session.
    EXPECT_FALSE(logIn(client, "other01", "secret", "").has_value());
    EXPECT_EQ(server.lastRequest().target(), "/v2/api/?t=login");
}

} // namespace
} // namespace orvane
