#include "account/SecurityAnswers.h"

#include "account/AccountRules.h"
#include "protocol/StatusWords.h"
#include "text/Text.h"

namespace orvane {

bool securityCheckAccepted(std::string_view answer)
{
    return contains(answer, "yes");
}

UserMessage securityCheckRefusal()
{
    return {utf8ToGbk("你的密保答案不正确！")};
}

bool answerMeansSuccess(std::string_view answer)
{
    return contains(answer, "1") && !isNegativeCode(answer);
}

Outcome changeResult(std::string_view answer)
{
    if (contains(answer, "-1")) {
        return Outcome::refused({utf8ToGbk("修改失败！请核对资料是否正确，或重新登录后再试")});
    }
    if (contains(answer, "-2")) {
        return Outcome::refused({utf8ToGbk("系统出错了")});
    }
    if (answerMeansSuccess(answer)) {
        return Outcome::success(UserMessage{utf8ToGbk("修改成功了！")});
    }
    const UserMessage unknown{utf8ToGbk("未知错误")};
    return trim(answer).empty() ? Outcome::unanswered(unknown) : Outcome::refused(unknown);
}

FormCheck checkSecurityChange(std::string_view newQuestion, std::string_view newAnswer)
{
    if (newQuestion.empty()) {
        return UserMessage{utf8ToGbk("新的密保问题格式错误")};
    }
    if (newAnswer.empty()) {
        return UserMessage{utf8ToGbk("新的密保答案格式错误")};
    }
    return std::nullopt;
}

} // namespace orvane
