// The security check and the two changes it guards, read as the client reads them, against the
// sandbox.
#include "account/AccountRules.h"
#include "account/SecurityAnswers.h"
#include "account/SecurityRequests.h"
#include "support/SandboxProcess.h"
#include "text/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

TEST(SecurityAnswers, CheckPassesOnYesAnywhere)
{
    EXPECT_TRUE(securityCheckAccepted("yes|ok"));
    EXPECT_TRUE(securityCheckAccepted(utf8ToGbk("验证yes成功")));
    EXPECT_FALSE(securityCheckAccepted("no|x"));
    EXPECT_FALSE(securityCheckAccepted("YES"));
    EXPECT_FALSE(securityCheckAccepted(""));
}

TEST(SecurityAnswers, ChangeAnswersInTheirOrder)
{
    struct Case {
        const char* answer;
        bool changed;
        const char* message;
    };
    const Case cases[] = {
        {"1|修改成功", true, "修改成功了！"},
        {"1\r\n", true, "修改成功了！"},
        {"-1|密保问题或答案错误", false, "修改失败！请核对资料是否正确，或重新登录后再试"},
        {"-2|1", false, "系统出错了"},
        {"-2-1", false, "修改失败！请核对资料是否正确，或重新登录后再试"},
        {"修改成功 1", true, "修改成功了！"},
        {"11", true, "修改成功了！"},
        {"-3|1", false, "未知错误"},
        {"修改失败", false, "未知错误"},
        {"", false, "未知错误"},
    };
    for (const Case& item : cases) {
        const Outcome result = changeResult(utf8ToGbk(item.answer));
        EXPECT_EQ(result.succeeded(), item.changed) << item.answer;
        EXPECT_EQ(gbkToUtf8(result.message->text), item.message) << item.answer;
    }
}

TEST(SecurityAnswers, FormChecks)
{
    EXPECT_EQ(gbkToUtf8(checkSecurityChange("", "x")->text), "新的密保问题格式错误");
    EXPECT_EQ(gbkToUtf8(checkSecurityChange("q", "")->text), "新的密保答案格式错误");
    EXPECT_FALSE(checkSecurityChange("q", "a"));
    EXPECT_EQ(gbkToUtf8(checkNewPassword("12345", "12345")->text), "用户密码最少不能低于6位");
    EXPECT_EQ(gbkToUtf8(checkNewPassword("123456", "123457")->text), "两次的密码不一致");
    EXPECT_FALSE(checkNewPassword(utf8ToGbk("新密码"), utf8ToGbk("新密码")));
}

class SecurityAtSandbox : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sandbox_ = new support::SandboxProcess(); }
    static void TearDownTestSuite()
    {
        delete sandbox_;
        sandbox_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(sandbox_->started()) << sandbox_->error(); }

    static support::SandboxProcess* sandbox_;
};

support::SandboxProcess* SecurityAtSandbox::sandbox_ = nullptr;

TEST_F(SecurityAtSandbox, CheckNeedsTheStoredQuestionAndAnswer)
{
    const PlatformClient client = sandbox_->client();
    const std::string question = utf8ToGbk("你喜欢的颜色是什么");
    EXPECT_TRUE(securityCheckAccepted(
        requestSecurityCheck(client, "demo01", "demo123456", question, utf8ToGbk("蓝色"))));
    EXPECT_FALSE(securityCheckAccepted(
        requestSecurityCheck(client, "demo01", "demo123456", question, utf8ToGbk("红色"))));
    EXPECT_FALSE(securityCheckAccepted(
        requestSecurityCheck(client, "demo01", "wrongpass", question, utf8ToGbk("蓝色"))));
    // The check itself reads only the UTF-8 form it sends.
    const Params gbkForm = {
        {"zh", "demo01"}, {"mm", "demo123456"}, {"mbwt", question}, {"mbda", utf8ToGbk("蓝色")}};
    EXPECT_FALSE(securityCheckAccepted(client.form(RequestKind::Changing, "?t=Securityvalidation", gbkForm)));
}

TEST_F(SecurityAtSandbox, ChangesProveThemselvesWithTheQuestionAndAnswer)
{
    const PlatformClient client = sandbox_->client();
    SecurityProof proof{"normal01", utf8ToGbk("你小学老师名字是什么"), utf8ToGbk("王老师")};
    SecurityProof wrong = proof;
    wrong.answer = utf8ToGbk("红色");
    EXPECT_FALSE(changeResult(requestPasswordChange(client, wrong, "newpass01", "newpass01")).succeeded());

    // A password with characters the form encoding must carry.
    const std::string password = "n&w=pass%+";
    ASSERT_TRUE(changeResult(requestPasswordChange(client, proof, password, password)).succeeded());
    EXPECT_FALSE(sandbox_->loggedIn("normal01", password).credentials().token.empty());

    // The new question and answer go as typed; the next change proves itself with them.
    const std::string newQuestion = utf8ToGbk("你的爸爸名称叫什么");
    const std::string newAnswer = utf8ToGbk("张&大山");
    ASSERT_TRUE(changeResult(requestSecurityChange(client, proof, newQuestion, newAnswer)).succeeded());
    EXPECT_FALSE(changeResult(requestPasswordChange(client, proof, "again001", "again001")).succeeded());
    // Both forms prove it: as typed, as the question change left them, and encoded through UTF-8,
    // as a security check would have sent them.
    for (const bool asTyped : {true, false}) {
        proof = {"normal01", newQuestion, newAnswer, asTyped};
        EXPECT_TRUE(changeResult(requestPasswordChange(client, proof, "again001", "again001")).succeeded())
            << asTyped;
    }
    EXPECT_TRUE(
        securityCheckAccepted(requestSecurityCheck(client, "normal01", "again001", newQuestion, newAnswer)));
}

} // namespace
} // namespace orvane
