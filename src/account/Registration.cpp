#include "account/Registration.h"

#include "account/AccountRules.h"
#include "account/SecurityAnswers.h"
#include "text/Text.h"

#include <array>
#include <utility>

namespace orvane {

namespace {

constexpr std::size_t kShortestAccount = 6;
constexpr std::size_t kVerificationLength = 4;
constexpr std::size_t kShortestQq = 5;
constexpr std::size_t kShortestSecurityText = 2;

UserMessage message(const char* utf8)
{
    return {utf8ToGbk(utf8)};
}

} // namespace

bool isEmailAddress(std::string_view email)
{
    const std::vector<std::string> atPieces = splitText(email, "@");
    return atPieces.size() == 2 && splitText(atPieces[1], ".").size() == 2;
}

FormCheck checkRegistration(const RegistrationForm& form)
{
    if (form.account.size() < kShortestAccount) {
        return message("用户账号最少不能低于6位");
    }
    if (form.verification.size() != kVerificationLength) {
        return message("请输入正确的验证码");
    }
    if (auto refused = checkNewPassword(form.password, form.confirmation)) {
        return refused;
    }
    if (form.qq.size() < kShortestQq) {
        return message("QQ账号格式错误");
    }
    if (!isEmailAddress(form.email)) {
        return message("请输入正确的邮箱账号！");
    }
    if (form.question.size() < kShortestSecurityText) {
        return message("密保问题格式错误");
    }
    if (form.answer.size() < kShortestSecurityText) {
        return message("密保答案格式错误");
    }
    return std::nullopt;
}

std::string requestRegistration(const PlatformClient& client, const RegistrationForm& form)
{
    return client.form(RequestKind::Changing, "?t=reg",
                       {{"zh", form.account},
                        {"mm", form.password},
                        {"mm1", form.confirmation},
                        {"qq", form.qq},
                        {"yx", form.email},
                        {"mbwt", form.question},
                        {"mbda", form.answer},
                        {"lx", form.type},
                        {"zfbzh", form.bankCard},
                        {"zfbxm", form.payeeName},
                        {"yzm", form.verification},
                        {"kaihu", form.bankBranch},
                        {"yinhang", form.bankName}});
}

Outcome registrationResult(std::string_view answer)
{
    static const std::array<std::pair<const char*, const char*>, 4> refusals = {{
        {"-0", "服务器已经关闭注册功能！"},
        {"-1", "此账号已经存在！请更换用户账号注册"},
        {"-2", "邮箱已经存在！请更换一个邮箱注册"},
        {"-3", "QQ号码已经存在！请更换一个QQ注册"},
    }};
    for (const auto& [code, text] : refusals) {
        if (contains(answer, code)) {
            return Outcome::refused(message(text));
        }
    }
    if (answerMeansSuccess(answer)) {
        return Outcome::success(message("开通成功"));
    }
    if (trim(answer).empty()) {
        return Outcome::unanswered(message("网络连接失败，请检查网络后重试"));
    }
    return Outcome::refused({std::string(answer)});
}

} // namespace orvane
