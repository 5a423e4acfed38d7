// Registration and the account-security requests of the sandbox, sent as the client sends them.
#include "AccountMoneyCalls.h"
#include "SandboxFixtures.h"
#include "protocol/StartupRequests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

using namespace sandboxtest;
using support::SandboxProcess;

class SandboxSecurity : public support::SharedSandboxTest {
protected:
    static LoginOutcome login(const std::string& account, const std::string& password)
    {
        // Only the outcome is returned; a test that needs the user type or API account calls
        // requestLogin itself.
        return requestLogin(sandbox_->client(), gbk(account), gbk(password), "").outcome;
    }

    // A registered account of its own for each test that changes one.
    static Registration registered(int n)
    {
        // The same number gives the same data again, so a number already registered in this suite
        // would be refused as taken.
        Registration r = freshRegistration(n);
        EXPECT_EQ(registrationOutcome(registerAccount(*sandbox_, r)), "1");
        return r;
    }

    static std::string securityCheck(const std::string& account, const std::string& password,
                                     const std::string& question, const std::string& answer)
    {
        return sandbox_->client().form(RequestKind::Changing, "?t=Securityvalidation",
                                       {{"zh", gbk(account)},
                                        {"mm", gbk(password)},
                                        securityParam("mbwt", question),
                                        securityParam("mbda", answer)});
    }
};

TEST_F(SandboxSecurity, RegistrationCreatesAnAccountThatCanLogIn)
{
    Registration r = freshRegistration(1);
    r.type = "开发用户";
    r.bank = "招商银行";
    r.card = "6225880000001234";
    const std::string answer = registerAccount(*sandbox_, r);
    EXPECT_EQ(registrationOutcome(answer), "1") << answer;

    // Logging in is the real proof of the registration, and it also shows that the chosen type was
    // kept.
    const LoginResult result = requestLogin(sandbox_->client(), gbk(r.account), gbk(r.password), "");
    ASSERT_EQ(result.outcome, LoginOutcome::Accepted);
    EXPECT_EQ(result.userType, gbk("开发用户"));
    EXPECT_EQ(result.apiAccount.size(), 14u) << "a random API account name";
    EXPECT_EQ(login(r.account, r.password + "x"), LoginOutcome::WrongCredentials);
    EXPECT_EQ(sandbox_->balance(r.account), "0.00");
}

TEST_F(SandboxSecurity, RegistrationRefusalsReadAsTheClientReadsThem)
{
    // Number 2 is the account the first cases collide with; the upper-case e-mail among them is
    // its address in other letters.
    const Registration taken = registered(2);
    struct Case {
        std::string what;
        Registration r;
        std::string outcome; // the client's reading: a code, or the message shown
    };
    // Starts from valid data under a fresh number and changes one thing, so that only the rule
    // under test can refuse it. The parameter is auto because each lambda has its own type.
    const auto with = [](int n, auto change) {
        Registration r = freshRegistration(n);
        change(r);
        return r;
    };
    // Cases are built to miss exactly one rule. "abc|def" is long enough, so its "|" must be the
    // reason, and the short password is also set as the confirmation, or the two would differ.
    const std::vector<Case> cases = {
        {"account taken", with(3, [&](Registration& r) { r.account = taken.account; }), "-1"},
        {"e-mail taken, other case", with(4, [&](Registration& r) { r.email = "U100002@MAIL.TEST"; }), "-2"},
        {"QQ taken", with(5, [&](Registration& r) { r.qq = taken.qq; }), "-3"},
        {"wrong code", with(6, [](Registration& r) { r.code = "zzzz"; }), gbk("验证码错误")},
        {"account of five letters", with(7, [](Registration& r) { r.account = "abcde"; }),
         gbk("账号须为六到二十位字母、数字、下划线或汉字")},
        {"account with a marker", with(8, [](Registration& r) { r.account = "abc|def"; }),
         gbk("账号须为六到二十位字母、数字、下划线或汉字")},
        {"passwords differ", with(9, [](Registration& r) { r.confirmation += "x"; }),
         gbk("两次的密码不一致")},
        {"short password", with(10, [](Registration& r) { r.password = r.confirmation = "12345"; }),
         gbk("密码须为六到三十二位")},
        {"QQ with letters", with(11, [](Registration& r) { r.qq = "12a456"; }), gbk("QQ号码格式错误")},
        {"e-mail without dot", with(12, [](Registration& r) { r.email = "a@mailtest"; }),
         gbk("邮箱格式错误")},
        {"one-byte answer", with(13, [](Registration& r) { r.answer = "x"; }), gbk("密保答案格式错误")},
        {"dealer type", with(14, [](Registration& r) { r.type = "卡商用户"; }), gbk("账号类型错误")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registrationOutcome(registerAccount(*sandbox_, c.r)), c.outcome) << c.what;
    }
    // Three Chinese characters are six bytes: long enough.
    EXPECT_EQ(registrationOutcome(
                  registerAccount(*sandbox_, with(15, [](Registration& r) { r.account = "张小明"; }))),
              "1");
    // freshRegistration(15) is called again merely to get the password that was registered above.
    EXPECT_EQ(login("张小明", freshRegistration(15).password), LoginOutcome::Accepted);
}

TEST_F(SandboxSecurity, ClosedRegistrationAnswersMinusZeroUntilOpenedAgain)
{
    // The switch holds for the whole shared sandbox, so registration has to be opened again before
    // this test ends.
    ASSERT_EQ(control(*sandbox_, "registration", "open=0").status, 200);
    EXPECT_EQ(registrationOutcome(registerAccount(*sandbox_, freshRegistration(20))), "-0");
    EXPECT_NE(controlText(*sandbox_, "money").find("registration\tclosed"), std::string::npos);
    ASSERT_EQ(control(*sandbox_, "registration", "open=1").status, 200);
    // The same number now succeeds, which shows that the refused attempt did not store the
    // account.
    EXPECT_EQ(registrationOutcome(registerAccount(*sandbox_, freshRegistration(20))), "1");
    EXPECT_EQ(control(*sandbox_, "registration", "open=maybe").status, 400);
}

TEST_F(SandboxSecurity, SecurityCheckPassesOnlyTheStoredQuestionAndAnswer)
{
    EXPECT_TRUE(contains(securityCheck("demo01", "demo123456", "你喜欢的颜色是什么", "蓝色"), "yes"));
    // Each entry has one wrong value out of three: the answer, the question, then the password.
    // The tuple holds the password last, whereas securityCheck takes it before the question.
    for (const auto& [question, answer, password] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"你喜欢的颜色是什么", "红色", "demo123456"},
             {"你的偶像名字是什么", "蓝色", "demo123456"},
             {"你喜欢的颜色是什么", "蓝色", "wrong123456"}}) {
        const std::string refused = securityCheck("demo01", password, question, answer);
        EXPECT_FALSE(refused.empty());
        EXPECT_FALSE(contains(refused, "yes")) << refused;
    }
    EXPECT_FALSE(contains(securityCheck("frozen01", "frozen123456", "你喜欢的颜色是什么", "红色"), "yes"));
}

TEST_F(SandboxSecurity, PasswordChangeNeedsTheSecurityAnswerAndReplacesThePassword)
{
    const Registration r = registered(30);
    const auto change = [&](const std::string& answer, const std::string& password,
                            const std::string& confirmation) {
        return sandbox_->client().form(RequestKind::Changing, "?t=Modifypassword",
                                       {{"zh", gbk(r.account)},
                                        securityParam("mbwt", r.question),
                                        securityParam("mbda", answer),
                                        {"mm", gbk(password)},
                                        {"mm1", gbk(confirmation)}});
    };
    EXPECT_TRUE(contains(change("浅蓝色", "newpass30", "newpass30"), "-1")) << "wrong answer";
    EXPECT_TRUE(contains(change(r.answer, "newpass30", "newpass31"), "-1")) << "confirmation differs";
    EXPECT_TRUE(contains(change(r.answer, "short", "short"), "-1"));
    EXPECT_EQ(login(r.account, r.password), LoginOutcome::Accepted);

    const std::string changed = change(r.answer, "newpass30", "newpass30");
    EXPECT_TRUE(contains(changed, "1") && !contains(changed, "-1") && !contains(changed, "-2")) << changed;
    EXPECT_EQ(login(r.account, r.password), LoginOutcome::WrongCredentials);
    EXPECT_EQ(login(r.account, "newpass30"), LoginOutcome::Accepted);
}

TEST_F(SandboxSecurity, SecurityQuestionChangeTakesTheNewOnesAsTyped)
{
    const Registration r = registered(31);
    const auto changeQuestion = [&](const Param& question, const Param& answer) {
        return sandbox_->client().form(RequestKind::Changing, "?t=Modifysecurity",
                                       {{"zh", gbk(r.account)},
                                        question,
                                        answer,
                                        {"xmbwt", gbk("你的爷爷名称叫什么")},
                                        {"xmbda", gbk("李大&爷")}});
    };
    EXPECT_TRUE(
        contains(changeQuestion(securityParam("mbwt", r.question), securityParam("mbda", "错的")), "-1"));
    const std::string changed =
        changeQuestion(securityParam("mbwt", r.question), securityParam("mbda", r.answer));
    EXPECT_FALSE(contains(changed, "-1"));
    EXPECT_TRUE(contains(changed, "1")) << changed;

    // The old pair no longer passes; the new one does, sent encoded (security check) and as GBK
    // (the stored pair after a change), "&" included.
    EXPECT_FALSE(contains(securityCheck(r.account, r.password, r.question, r.answer), "yes"));
    EXPECT_TRUE(contains(securityCheck(r.account, r.password, "你的爷爷名称叫什么", "李大&爷"), "yes"));
    const std::string again = changeQuestion({"mbwt", gbk("你的爷爷名称叫什么")}, {"mbda", gbk("李大&爷")});
    EXPECT_FALSE(contains(again, "-1")) << again;
}

} // namespace
} // namespace orvane
