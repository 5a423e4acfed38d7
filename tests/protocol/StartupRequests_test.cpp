#include "protocol/StartupRequests.h"

#include "protocol/FormPairs.h"
#include "support/RecordingServer.h"
#include "text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

using test::FormPairs;
using test::formPairs;
using test::valueOf;

const std::string kChinese = "\xD6\xD0\xCE\xC4";             // "中文" in GBK
const std::string kChineseUtf8 = "\xE4\xB8\xAD\xE6\x96\x87"; // "中文" in UTF-8
const std::string kSalt = "582716";

// A configuration answer with count fields; field i reads "f<i>" unless given.
std::string configAnswer(int count, const std::vector<std::pair<int, std::string>>& given = {})
{
    std::string answer;
    for (int i = 0; i < count; ++i) {
        std::string field = "f" + std::to_string(i);
        for (const auto& [index, text] : given) {
            if (index == i) {
                field = text;
            }
        }
        answer += field + "</br>";
    }
    return answer;
}

TEST(ServerConfigAnswer, TakesItsFieldsFromSixteenOrMore)
{
    const auto config = parseServerConfig(configAnswer(
        16,
        {{1, "v1"}, {2, "http://host/c.exe"}, {5, "a<br>b"}, {14, "A</td></td>" + kChinese + "</td>xy"}}));
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->version, "v1");
    EXPECT_EQ(config->updateUrl, "http://host/c.exe");
    EXPECT_EQ(config->notice, "a<br>b");
    EXPECT_EQ(config->selectionEntries, (std::vector<std::string>{kChinese, "xy"}));
    EXPECT_EQ(config->rechargeNotice, "f15");

    EXPECT_TRUE(parseServerConfig(configAnswer(20)).has_value());
}

TEST(ServerConfigAnswer, FewerThanSixteenFieldsFail)
{
    EXPECT_FALSE(parseServerConfig(configAnswer(15)).has_value());
    EXPECT_FALSE(parseServerConfig("").has_value());
    EXPECT_FALSE(parseServerConfig("v1").has_value());
}

TEST(ServerConfigAnswer, SelectionSkipsPiecesShorterThanTwoBytes)
{
    EXPECT_EQ(selectionEntriesOf("A</td></td>" + kChinese), (std::vector<std::string>{kChinese}));
    EXPECT_EQ(selectionEntriesOf(""), std::vector<std::string>{});
    EXPECT_EQ(selectionEntriesOf("ab</td>cd</td>"), (std::vector<std::string>{"ab", "cd"}));
}

TEST(LoginAnswer, FirstStatusWordInOrderDecides)
{
    struct Case {
        std::string answer;
        LoginOutcome outcome;
        OutcomeKind kind;
        const char* shown; // the box, when there is one
    };
    const char* const wrong = "用户账号密码不正确，或者账号不存在！";
    const char* const frozen = "你的账号已经被冻结！暂时不可以登录！";
    const char* const failed = "登录失败，请重新登录";
    const std::vector<Case> cases = {
        {"no-1", LoginOutcome::WrongCredentials, OutcomeKind::Refused, wrong},
        {"no-2", LoginOutcome::Frozen, OutcomeKind::Refused, frozen},
        {"no-3", LoginOutcome::UnderReview, OutcomeKind::Refused, "你的账号正在审核中！暂时不可以登录！"},
        {"yes</br>api</br>tok</br>t", LoginOutcome::Accepted, OutcomeKind::Success, nullptr},
        {"yes</br>no-2", LoginOutcome::Frozen, OutcomeKind::Refused, frozen},
        {"no-3 no-1", LoginOutcome::WrongCredentials, OutcomeKind::Refused, wrong},
        {"YES", LoginOutcome::Failed, OutcomeKind::Malformed, failed},
        {"", LoginOutcome::Failed, OutcomeKind::NoAnswer, failed},
        {"error", LoginOutcome::Failed, OutcomeKind::Malformed, failed},
    };
    for (const Case& c : cases) {
        const LoginResult result = parseLoginAnswer(c.answer);
        EXPECT_EQ(result.outcome, c.outcome) << c.answer;
        EXPECT_EQ(result.kind, c.kind) << c.answer;
        EXPECT_EQ(result.message,
                  c.shown ? std::optional<UserMessage>(UserMessage{utf8ToGbk(c.shown)}) : std::nullopt)
            << c.answer;
        if (c.outcome != LoginOutcome::Accepted) {
            EXPECT_EQ(result.token, "") << c.answer;
        }
    }
}

TEST(LoginAnswer, YesFillsFieldsOneTwoThreeAndFive)
{
    const LoginResult full =
        parseLoginAnswer("yes</br>api01</br>tok123</br>" + kChinese + "</br>x</br>http://h/api/</br>6</br>7");
    EXPECT_EQ(full.apiAccount, "api01");
    EXPECT_EQ(full.token, "tok123");
    EXPECT_EQ(full.userType, kChinese);
    EXPECT_EQ(full.accountBase, "http://h/api/");

    const LoginResult shortAnswer = parseLoginAnswer("yes</br>api01</br>tok123");
    EXPECT_EQ(shortAnswer.outcome, LoginOutcome::Accepted);
    EXPECT_EQ(shortAnswer.token, "tok123");
    EXPECT_EQ(shortAnswer.userType, "");
    EXPECT_EQ(shortAnswer.accountBase, "");
}

TEST(LoginAnswer, NewBaseNeedsMoreThanSixBytesOfWebUrl)
{
    struct Case {
        std::string answer;
        bool moves;
    };
    const std::vector<Case> cases = {
        {"yes</br>a</br>t</br>u</br>x</br>http://x", true},
        {"yes</br>a</br>t</br>u</br>x</br>https:/", false},
        {"yes</br>a</br>t</br>u</br>x</br>file:///etc/", false},
        {"yes</br>a</br>t</br>u</br>x</br>", false},
        {"no-1</br>a</br>t</br>u</br>x</br>http://x", false},
    };
    for (const Case& c : cases) {
        ApiEndpoints endpoints{"http://old/api/", "http://old/api/cv1/"};
        EXPECT_EQ(applyLoginBase(endpoints, parseLoginAnswer(c.answer)), c.moves) << c.answer;
        EXPECT_EQ(endpoints.accountBase, c.moves ? "http://x" : "http://old/api/") << c.answer;
        EXPECT_EQ(endpoints.codeBase, "http://old/api/cv1/");
    }
}

TEST(SummaryAnswer, ReadsBalanceLevelAndTakeCardFlag)
{
    const auto summary = parseSummaryAnswer("1|12.50|" + kChinese + "|a|b|c|d|1|e");
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->balance, "12.50");
    EXPECT_EQ(summary->level, kChinese);
    EXPECT_TRUE(summary->takeCard);

    const auto unset = parseSummaryAnswer("1|0.00|2|a|b|c|d|0");
    ASSERT_TRUE(unset.has_value());
    EXPECT_FALSE(unset->takeCard);

    const auto shortAnswer = parseSummaryAnswer("1|3.00");
    ASSERT_TRUE(shortAnswer.has_value());
    EXPECT_EQ(shortAnswer->balance, "3.00");
    EXPECT_EQ(shortAnswer->level, "");
    EXPECT_FALSE(shortAnswer->takeCard);

    EXPECT_FALSE(parseSummaryAnswer("").has_value());
    EXPECT_FALSE(parseSummaryAnswer("0|0.00|2").has_value());
}

// A server that answers every request with body.
support::RecordingServer::Handler answering(const std::string& body)
{
    return [body](const support::RecordedRequest&) {
        return support::Reply::ok(body);
    };
}

support::RecordedRequest lastAt(const support::RecordingServer& server)
{
    const auto seen = server.requests();
    return seen.empty() ? support::RecordedRequest{} : seen.back();
}

// Two loopback servers: the configured platform and the host a login answer moves to.
class StartupWrappers : public ::testing::Test {
protected:
    support::RecordingServer platform;
    support::RecordingServer moved{answering("1|9.00|3|a|b|c|d|1")};
    PlatformClient client{ApiEndpoints{platform.url("/api/"), platform.url("/api/cv1/")}, kSalt};
};

TEST_F(StartupWrappers, ConfigurationSendsOnlyThePlaceholder)
{
    platform.setHandler(answering(configAnswer(16, {{1, "v1"}, {14, "A</td>" + kChineseUtf8}})));
    const auto config = requestServerConfig(client, "qzwxecrvtbynumi");
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->version, "v1");
    EXPECT_EQ(config->selectionEntries, std::vector<std::string>{kChinese});

    const support::RecordedRequest seen = lastAt(platform);
    EXPECT_EQ(seen.method(), "POST");
    EXPECT_EQ(seen.target(), "/api/?t=config");
    EXPECT_EQ(seen.body, "adbcs=qzwxecrvtbynumi");

    platform.setHandler(answering(configAnswer(15)));
    EXPECT_FALSE(requestServerConfig(client, "qzwxecrvtbynumi").has_value());
}

TEST_F(StartupWrappers, LoginSendsAccountPasswordAndSelectionIntact)
{
    platform.setHandler(answering("yes</br>api01</br>tok123</br>x"));
    const LoginResult result = requestLogin(client, "user+01", "pa&ss=1%", kChinese);
    EXPECT_EQ(result.outcome, LoginOutcome::Accepted);
    EXPECT_EQ(result.token, "tok123");

    const support::RecordedRequest seen = lastAt(platform);
    EXPECT_EQ(seen.target(), "/api/?t=login");
    EXPECT_EQ(seen.body, "zh=user%2B01&mm=pa%26ss%3D1%25&mc=%D6%D0%CE%C4");
    const FormPairs pairs = formPairs(seen.body);
    EXPECT_EQ(pairs.size(), 3u); // no key
    EXPECT_EQ(valueOf(pairs, "zh"), "user+01");
    EXPECT_EQ(valueOf(pairs, "mm"), "pa&ss=1%");
    EXPECT_EQ(valueOf(pairs, "mc"), kChinese);
}

TEST_F(StartupWrappers, SummarySendsTheToken)
{
    platform.setHandler(answering("1%7C5.20%7C2%7Ca%7Cb%7Cc%7Cd%7C0"));
    client.setCredentials({"user01", "secret", "tok123"});
    const auto summary = requestSummary(client);
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->balance, "5.20");
    EXPECT_EQ(summary->level, "2");
    EXPECT_EQ(lastAt(platform).method(), "GET");
    EXPECT_EQ(lastAt(platform).target(), "/api/?action=getSummary&token=tok123");
}

TEST_F(StartupWrappers, NewAccountBaseTakesFormAndActionButNotSealed)
{
    platform.setHandler(answering("yes</br>api01</br>tok123</br>x</br>y</br>" + moved.url("/api/")));
    const LoginResult result = requestLogin(client, "user01", "secret", "");

    ApiEndpoints endpoints = client.endpoints();
    ASSERT_TRUE(applyLoginBase(endpoints, result));
    client.setEndpoints(endpoints);
    client.setCredentials({"user01", "secret", result.token});

    const std::size_t platformBefore = platform.requests().size();
    EXPECT_TRUE(requestSummary(client).has_value());
    client.form(RequestKind::ReadOnly, "?u=vip", {{"zh", "user01"}});
    client.sealed(RequestKind::ReadOnly, {{"u", "sc", true}});

    const auto atMoved = moved.requests();
    ASSERT_EQ(atMoved.size(), 2u);
    EXPECT_EQ(atMoved[0].target(), "/api/?action=getSummary&token=tok123");
    EXPECT_EQ(atMoved[1].target(), "/api/?u=vip");
    const auto atPlatform = platform.requests();
    ASSERT_EQ(atPlatform.size(), platformBefore + 1);
    EXPECT_EQ(atPlatform.back().target(), "/api/cv1/");
}

} // namespace
} // namespace orvane
