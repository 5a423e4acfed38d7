// The registration form's checks and the reading of its answer, then registrations against the
// sandbox.
#include "account/Registration.h"

#include "protocol/PlatformConfig.h"
#include "protocol/Session.h"
#include "support/SandboxProcess.h"
#include "text/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace orvane {
namespace {

// A form that passes every check; cases change one field.
RegistrationForm validForm()
{
    RegistrationForm form;
    form.type = utf8ToGbk("普通用户");
    form.account = "newuser01";
    form.password = "secret01";
    form.confirmation = "secret01";
    form.qq = "12345";
    form.email = "a@b.cn";
    form.question = utf8ToGbk("你喜欢的颜色是什么");
    form.answer = utf8ToGbk("蓝色");
    form.verification = builtInPlatformConfig().registrationCode;
    form.bankName = utf8ToGbk("请选择银行");
    return form;
}

struct FormCase {
    const char* name;
    std::function<void(RegistrationForm&)> change;
    const char* message; // UTF-8; nullptr: the form may be sent
};

TEST(RegistrationChecks, StopAtTheFirstFailureInOrder)
{
    const FormCase cases[] = {
        {"valid", [](RegistrationForm&) {}, nullptr},
        {"five letters", [](RegistrationForm& f) { f.account = "abcde"; }, "用户账号最少不能低于6位"},
        {"three Chinese characters are six bytes",
         [](RegistrationForm& f) { f.account = utf8ToGbk("张三丰"); }, nullptr},
        {"two Chinese characters are four bytes", [](RegistrationForm& f) { f.account = utf8ToGbk("张三"); },
         "用户账号最少不能低于6位"},
        {"short account wins over everything",
         [](RegistrationForm& f) {
             f = RegistrationForm{};
             f.account = "abc";
         },
         "用户账号最少不能低于6位"},
        {"verification of three", [](RegistrationForm& f) { f.verification = "Kq7"; }, "请输入正确的验证码"},
        {"verification of five", [](RegistrationForm& f) { f.verification = "Kq7mm"; }, "请输入正确的验证码"},
        {"password of five", [](RegistrationForm& f) { f.password = f.confirmation = "12345"; },
         "用户密码最少不能低于6位"},
        {"password of three Chinese characters",
         [](RegistrationForm& f) { f.password = f.confirmation = utf8ToGbk("密码好"); }, nullptr},
        {"confirmation differs", [](RegistrationForm& f) { f.confirmation = "secret02"; },
         "两次的密码不一致"},
        {"QQ of four", [](RegistrationForm& f) { f.qq = "1234"; }, "QQ账号格式错误"},
        {"QQ of letters passes", [](RegistrationForm& f) { f.qq = "abcde"; }, nullptr},
        {"no @", [](RegistrationForm& f) { f.email = "ab.cn"; }, "请输入正确的邮箱账号！"},
        {"two @", [](RegistrationForm& f) { f.email = "a@b@c.cn"; }, "请输入正确的邮箱账号！"},
        {"two dots after @", [](RegistrationForm& f) { f.email = "a@b.c.cn"; }, "请输入正确的邮箱账号！"},
        {"no dot after @", [](RegistrationForm& f) { f.email = "a@bcn"; }, "请输入正确的邮箱账号！"},
        {"final dot", [](RegistrationForm& f) { f.email = "a@b."; }, "请输入正确的邮箱账号！"},
        {"dots before @ pass", [](RegistrationForm& f) { f.email = "first.last@mail.cn"; }, nullptr},
        {"empty address", [](RegistrationForm& f) { f.email.clear(); }, "请输入正确的邮箱账号！"},
        {"question of one byte", [](RegistrationForm& f) { f.question = "a"; }, "密保问题格式错误"},
        {"answer of one byte", [](RegistrationForm& f) { f.answer = "a"; }, "密保答案格式错误"},
        {"answer of one Chinese character", [](RegistrationForm& f) { f.answer = utf8ToGbk("蓝"); }, nullptr},
    };
    for (const FormCase& item : cases) {
        RegistrationForm form = validForm();
        item.change(form);
        const std::optional<UserMessage> refused = checkRegistration(form);
        if (item.message == nullptr) {
            EXPECT_FALSE(refused.has_value()) << item.name << ": " << gbkToUtf8(refused->text);
        } else {
            ASSERT_TRUE(refused.has_value()) << item.name;
            EXPECT_EQ(gbkToUtf8(refused->text), item.message) << item.name;
        }
    }
}

TEST(RegistrationAnswer, RefusalCodesFirstThenAnyOne)
{
    struct Case {
        const char* answer; // UTF-8
        bool registered;
        const char* message;
    };
    const Case cases[] = {
        {"1|开通成功", true, "开通成功"},
        {"1", true, "开通成功"},
        {" 1\r\n", true, "开通成功"},
        {"-0|注册已关闭", false, "服务器已经关闭注册功能！"},
        {"-1|账号已存在", false, "此账号已经存在！请更换用户账号注册"},
        {"-1|1", false, "此账号已经存在！请更换用户账号注册"}, // holds "-1" and "1"
        {"-2|邮箱已存在", false, "邮箱已经存在！请更换一个邮箱注册"},
        {"-3|QQ号码已存在", false, "QQ号码已经存在！请更换一个QQ注册"},
        {"验证码错误", false, "验证码错误"},
        {"开通成功 1", true, "开通成功"},
        {"10|其他", true, "开通成功"},
        {"-4|1", false, "-4|1"}, // another refusal code is no success
        {"-15", false, "此账号已经存在！请更换用户账号注册"},
        {"", false, "网络连接失败，请检查网络后重试"},
    };
    for (const Case& item : cases) {
        const Outcome result = registrationResult(utf8ToGbk(item.answer));
        EXPECT_EQ(result.succeeded(), item.registered) << item.answer;
        EXPECT_EQ(gbkToUtf8(result.message->text), item.message) << item.answer;
    }
}

class RegistrationAtSandbox : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sandbox_ = new support::SandboxProcess(); }
    static void TearDownTestSuite()
    {
        delete sandbox_;
        sandbox_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(sandbox_->started()) << sandbox_->error(); }

    static Outcome registerForm(const RegistrationForm& form)
    {
        return registrationResult(requestRegistration(sandbox_->client(), form));
    }

    static support::SandboxProcess* sandbox_;
};

support::SandboxProcess* RegistrationAtSandbox::sandbox_ = nullptr;

TEST_F(RegistrationAtSandbox, NewAccountLogsInAndDuplicatesAreRefused)
{
    RegistrationForm form = validForm();
    form.account = utf8ToGbk("新用户_甲");
    form.password = form.confirmation = "p&ss=w%rd+1";
    form.email = "new.user@mail.cn";
    form.qq = "7654321";
    const Outcome created = registerForm(form);
    ASSERT_TRUE(created.succeeded()) << gbkToUtf8(created.message->text);
    EXPECT_EQ(gbkToUtf8(created.message->text), "开通成功");
    EXPECT_FALSE(sandbox_->loggedIn(form.account, form.password).credentials().token.empty());

    struct Case {
        const char* name;
        std::function<void(RegistrationForm&)> change;
        const char* message;
    };
    const Case refusals[] = {
        {"same account", [](RegistrationForm&) {}, "此账号已经存在！请更换用户账号注册"},
        {"same e-mail",
         [](RegistrationForm& f) {
             f.account = "other001";
             f.qq = "99999";
         },
         "邮箱已经存在！请更换一个邮箱注册"},
        {"same QQ",
         [](RegistrationForm& f) {
             f.account = "other002";
             f.email = "x@y.cn";
         },
         "QQ号码已经存在！请更换一个QQ注册"},
        {"wrong verification",
         [](RegistrationForm& f) {
             f.account = "other003";
             f.verification = "zzzz";
         },
         "验证码错误"},
    };
    for (const Case& item : refusals) {
        RegistrationForm again = form;
        item.change(again);
        const Outcome refused = registerForm(again);
        EXPECT_FALSE(refused.succeeded()) << item.name;
        EXPECT_EQ(gbkToUtf8(refused.message->text), item.message) << item.name;
    }
}

TEST_F(RegistrationAtSandbox, NoServerIsANetworkFailure)
{
    const PlatformClient nowhere(ApiEndpoints{"http://127.0.0.1:9/api/", "http://127.0.0.1:9/api/cv1/"},
                                 "123456");
    const Outcome result = registrationResult(requestRegistration(nowhere, validForm()));
    EXPECT_FALSE(result.succeeded());
    EXPECT_EQ(gbkToUtf8(result.message->text), "网络连接失败，请检查网络后重试");
}

} // namespace
} // namespace orvane
