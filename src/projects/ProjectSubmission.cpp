#include "projects/ProjectSubmission.h"

#include "projects/SampleAnalysis.h"
#include "text/Text.h"

namespace orvane {

namespace {

constexpr std::size_t kShortestText = 3;

} // namespace

FormCheck submissionRefusal(const SubmissionForm& form)
{
    if (form.before.size() <= kShortestText && form.content.size() <= kShortestText) {
        return UserMessage{utf8ToGbk("请输入正确的短信内容/发送内容，再提交")};
    }
    const bool receive = form.type == SubmissionType::Receive;
    if (receive && (form.featureText == kNotFound || form.before == kNotFound || form.after == kNotFound)) {
        return UserMessage{utf8ToGbk("请输入正确的短信内容，再提交")};
    }
    if (form.typeText.empty()) {
        return UserMessage{utf8ToGbk("请选择注册类型")};
    }
    if (form.name.empty()) {
        return UserMessage{utf8ToGbk("请输入项目名称")};
    }
    if (form.site.empty()) {
        return UserMessage{utf8ToGbk("请输入网站或者APP名称或者公众号名称")};
    }
    if (receive && form.sms.empty()) {
        return UserMessage{utf8ToGbk("请输入短信内容，最好直接复制过来，随便填写将不会通过！")};
    }
    if (!receive && form.mobile.empty() && form.unicom.empty() && form.telecom.empty()) {
        return UserMessage{utf8ToGbk("移动，联通，电信至少需要填写一个！")};
    }
    return std::nullopt;
}

Params submissionParams(std::string_view account, const SubmissionForm& form)
{
    Params params{{"zh", std::string(account)}, {"lx", form.typeText}, {"mc", form.name}, {"wz", form.site}};
    if (form.type == SubmissionType::Receive) {
        params.push_back({"dxnr", form.sms});
        params.push_back({"pd", urlEncode(form.featureText, UrlSafe::KeepSafe, UrlBytes::Utf8), true});
    } else {
        params.push_back({"fsnr", form.content});
        params.push_back({"ydfs", form.mobile});
        params.push_back({"ltfs", form.unicom});
        params.push_back({"dxfs", form.telecom});
    }
    return params;
}

Outcome submissionOutcome(SubmissionType type, std::string_view answer)
{
    if (answer.empty()) {
        return Outcome::unanswered({utf8ToGbk("网络连接失败，请检查网络后重试")});
    }
    if (contains(answer, "-1")) {
        return Outcome::refused({utf8ToGbk("填写信息不正确，不完善！")});
    }
    if (contains(answer, "-2")) {
        return Outcome::refused({utf8ToGbk("项目已经存在，无需再次申请！")});
    }
    if (type == SubmissionType::Receive && contains(answer, "-3")) {
        return Outcome::refused({utf8ToGbk("请输入短信内容")});
    }
    if (contains(answer, "1|yes")) {
        return Outcome::success(
            UserMessage{utf8ToGbk(type == SubmissionType::Receive
                                      ? "你的申请已经提交，如果没立即显示，说明项目存在敏感词需要客服审核！"
                                      : "你的申请已经提交，请耐心等待客服审核！")});
    }
    return Outcome::refused({std::string(answer)});
}

Outcome submitProject(const PlatformClient& client, const SubmissionForm& form)
{
    return submissionOutcome(form.type, client.form(RequestKind::Changing, "?u=addshop",
                                                    submissionParams(client.credentials().account, form)));
}

} // namespace orvane
