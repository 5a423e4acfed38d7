// The account area of the sandbox through the client's own start-up requests.
#include "SandboxCalls.h"
#include "SandboxFixtures.h"
#include "protocol/StartupRequests.h"
#include "support/SandboxProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

using sandboxtest::gbk;
using support::SandboxOptions;
using support::SandboxProcess;

class SandboxAccount : public support::SharedSandboxTest {};

TEST_F(SandboxAccount, ConfigurationHasVersionNoticeSelectionEntriesAndRechargeNotice)
{
    const std::optional<ServerConfig> config =
        requestServerConfig(sandbox_->client(), sandbox_->platform().configPlaceholder);
    // ASSERT rather than EXPECT: the lines below dereference the optional, which is undefined when
    // it is empty.
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->version, "v1");
    // rfind with start position 0 can only match at the very beginning, so a result of 0 means
    // that the update address starts with the sandbox's origin.
    EXPECT_EQ(config->updateUrl.rfind(sandbox_->origin(), 0), 0u) << config->updateUrl;
    EXPECT_NE(config->notice.find("<br>"), std::string::npos);
    EXPECT_EQ(config->selectionEntries,
              (std::vector<std::string>{gbk("默认线路"), gbk("备用线路"), gbk("电信专线")}));
    EXPECT_FALSE(config->rechargeNotice.empty());
}

TEST_F(SandboxAccount, ConfigurationWithAnotherPlaceholderIsRefused)
{
    EXPECT_FALSE(requestServerConfig(sandbox_->client(), "aaaaaaaaaaaaaaa").has_value());
    // An empty placeholder is refused like a wrong one; it does not count as leaving the check
    // out.
    EXPECT_FALSE(requestServerConfig(sandbox_->client(), "").has_value());
}

TEST(SandboxAccountVersion, ConfigurationNamesTheVersionTheSandboxWasStartedWith)
{
    SandboxOptions options;
    options.clientVersion = "v2";
    const SandboxProcess sandbox(options);
    ASSERT_TRUE(sandbox.started()) << sandbox.error();
    const std::optional<ServerConfig> config =
        requestServerConfig(sandbox.client(), sandbox.platform().configPlaceholder);
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->version, "v2");
}

TEST_F(SandboxAccount, EveryAccountGetsItsLoginOutcome)
{
    struct Case {
        std::string account, password;
        LoginOutcome outcome;
        std::string userType; // UTF-8; checked for accepted logins
    };
    // The refused rows fix the order and strictness of the checks. One extra digit or another
    // letter case makes the password wrong, and an unknown account gets the same outcome as a
    // wrong password. The account frozen01 is reported as frozen only with its right password;
    // with a wrong one it gets WrongCredentials, so the password is judged before the account's
    // state.
    const std::vector<Case> cases = {
        {"demo01", "demo123456", LoginOutcome::Accepted, "开发用户"},
        {"normal01", "normal123456", LoginOutcome::Accepted, "普通用户"},
        {"dealer01", "dealer123456", LoginOutcome::Accepted, "卡商用户"},
        {"demo01", "demo1234567", LoginOutcome::WrongCredentials, ""},
        {"demo01", "DEMO123456", LoginOutcome::WrongCredentials, ""},
        {"nobody99", "demo123456", LoginOutcome::WrongCredentials, ""},
        {"frozen01", "frozen123456", LoginOutcome::Frozen, ""},
        {"frozen01", "wrong123456", LoginOutcome::WrongCredentials, ""},
        {"review01", "review123456", LoginOutcome::UnderReview, ""},
    };
    for (const Case& c : cases) {
        const LoginResult result = requestLogin(sandbox_->client(), c.account, c.password, gbk("默认线路"));
        EXPECT_EQ(result.outcome, c.outcome) << c.account << " / " << c.password;
        if (c.outcome == LoginOutcome::Accepted) {
            EXPECT_EQ(result.userType, gbk(c.userType)) << c.account;
            EXPECT_EQ(result.apiAccount, "api_" + c.account);
        }
    }
}

TEST_F(SandboxAccount, EachLoginGetsAFreshTokenAndTheSandboxAsAccountBase)
{
    // The selection entry is left empty here, and the login must be accepted all the same.
    const LoginResult first = requestLogin(sandbox_->client(), "demo01", "demo123456", "");
    const LoginResult second = requestLogin(sandbox_->client(), "demo01", "demo123456", "");
    ASSERT_EQ(first.outcome, LoginOutcome::Accepted);
    ASSERT_EQ(second.outcome, LoginOutcome::Accepted);
    EXPECT_EQ(first.token.size(), 32u);
    EXPECT_NE(first.token, second.token);
    EXPECT_EQ(first.accountBase, sandbox_->endpoints().accountBase);

    // Both tokens stay valid: a second login does not end the first session.
    for (const std::string& token : {first.token, second.token}) {
        PlatformClient client = sandbox_->client("demo01", "demo123456");
        // The client is built with account and password only; this puts one particular token in,
        // so that each pass tests its own session instead of the latest one.
        client.setCredentials({"demo01", "demo123456", token});
        EXPECT_TRUE(requestSummary(client).has_value());
    }
}

TEST_F(SandboxAccount, SummaryReportsBalanceLevelAndTheEmptyDockingFlag)
{
    const std::optional<AccountSummary> demo = requestSummary(sandbox_->loggedIn("demo01", "demo123456"));
    ASSERT_TRUE(demo.has_value());
    EXPECT_EQ(demo->balance, "100.00");
    EXPECT_EQ(demo->level, "VIP2");
    EXPECT_FALSE(demo->takeCard);

    const std::optional<AccountSummary> normal =
        requestSummary(sandbox_->loggedIn("normal01", "normal123456"));
    ASSERT_TRUE(normal.has_value());
    EXPECT_EQ(normal->balance, "20.00");
    EXPECT_EQ(normal->level, gbk("普通会员"));
    EXPECT_TRUE(normal->takeCard);
}

TEST_F(SandboxAccount, SummaryRefusesAnUnknownOrMissingToken)
{
    for (const std::string token : {"", "0123456789ABCDEF0123456789ABCDEF", "'; DROP TABLE tokens; --"}) {
        PlatformClient client = sandbox_->client("demo01", "demo123456");
        client.setCredentials({"demo01", "demo123456", token});
        const std::string answer = client.action(RequestKind::ReadOnly, "getSummary", {});
        EXPECT_FALSE(answer.empty()) << "a refusal, not a failed transport";
        EXPECT_FALSE(parseSummaryAnswer(answer).has_value()) << token << ": " << answer;
    }
    // The token table survived the last one.
    EXPECT_TRUE(requestSummary(sandbox_->loggedIn("demo01", "demo123456")).has_value());
}

} // namespace
} // namespace orvane
