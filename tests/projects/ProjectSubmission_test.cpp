// The sample analysis of the project submission and the submission request: candidates, feature
// text, text around the code in GBK bytes, the checks before sending, the bodies and the answer rule.
#include "projects/ProjectSubmission.h"

#include "projects/SampleAnalysis.h"
#include "support/ScriptedPlatform.h"
#include "text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

using test::gbk;

std::vector<std::string> gAll(std::vector<std::string> utf8)
{
    for (std::string& text : utf8) {
        text = gbk(text);
    }
    return utf8;
}

struct AnalysisCase {
    const char* sms;
    std::vector<std::string> candidates;
    std::string feature; // accumulated, UTF-8
    std::string code;    // chosen
    std::string before, after, featureBox;
};

TEST(SampleAnalysis, Samples)
{
    const std::vector<AnalysisCase> cases = {
        {"【Shop】您的验证码是123456，请勿泄露（5分钟）",
         {"123456"},
         "（5分钟）|【Shop】",
         "123456",
         "【Shop】您的验证码是",
         "，",
         "（5分钟）|【Shop】"},
        {"订单12345678，验证码1234", {"12345678", "1234"}, "", "1234", "订单", "56", "#"},
        {"（a）x（b）", {}, "（a）x（b）", "", "#", "#", "#"},
        {"(a)x(b)", {}, "(a)|(b)", "", "#", "#", "#"},
        {"【a】x【b】[c]y[d]", {}, "【a】x【b】|[c]y[d]", "", "#", "#", "#"},
        {"1", {}, "", "1", "#", "#", "#"},
        {"code 9876 & 【A&B】", {"9876"}, "【A&B】", "9876", "code ", " &", "【A&B】"},
        // Not a candidate: all three derived fields are "#".
        {"验证码1234（x）", {"1234"}, "（x）", "999", "#", "#", "#"},
        // One byte left after the code, then a double-byte character: the text after stops short of it.
        {"[x]码1234a好", {"1234"}, "[x]", "1234", "[x]码", "a", "[x]"},
        {"[x]码1234?", {"1234"}, "[x]", "1234", "[x]码", "", "[x]"},
        {"[x]1234", {"1234"}, "[x]", "1234", "[x]", "", "[x]"},
    };
    for (const AnalysisCase& c : cases) {
        const SampleAnalysis analysis = analyseSample(gbk(c.sms));
        EXPECT_EQ(analysis.candidates, gAll(c.candidates)) << c.sms;
        EXPECT_EQ(analysis.featureText, gbk(c.feature)) << c.sms;
        const CodeChoice choice = chooseCode(gbk(c.sms), gbk(c.code), analysis);
        EXPECT_EQ(choice.before, gbk(c.before)) << c.sms;
        EXPECT_EQ(choice.after, gbk(c.after)) << c.sms;
        EXPECT_EQ(choice.featureBox, gbk(c.featureBox)) << c.sms;
    }
}

SubmissionForm receiveForm()
{
    SubmissionForm form;
    form.typeText = gbk("收验证码");
    form.name = gbk("新项目&1");
    form.site = gbk("新站");
    form.sms = gbk("【新站】验证码1234，5分钟");
    form.featureText = gbk("【新站】");
    form.before = gbk("【新站】验证码");
    form.after = gbk("，");
    return form;
}

SubmissionForm sendForm()
{
    SubmissionForm form;
    form.type = SubmissionType::Send;
    form.typeText = gbk("发验证码");
    form.name = gbk("发码项目");
    form.site = gbk("站");
    form.content = gbk("注册 ABC");
    form.mobile = "13900000000|13900000001";
    return form;
}

TEST(ProjectSubmission, ChecksInOrder)
{
    struct Case {
        const char* name;
        SubmissionForm form;
        std::string refusal; // UTF-8
    };
    std::vector<Case> cases;
    cases.push_back({"receive complete", receiveForm(), ""});
    cases.push_back({"send complete", sendForm(), ""});
    SubmissionForm shortBefore = receiveForm();
    shortBefore.before = "abc";
    cases.push_back({"before 3 bytes", shortBefore, "请输入正确的短信内容/发送内容，再提交"});
    shortBefore.content = "abcd";
    cases.push_back({"before 3 bytes, content 4", shortBefore, ""});
    SubmissionForm noFeature = receiveForm();
    noFeature.featureText = "#";
    noFeature.name.clear();
    cases.push_back({"feature # before name", noFeature, "请输入正确的短信内容，再提交"});
    SubmissionForm noName = receiveForm();
    noName.name.clear();
    noName.site.clear();
    cases.push_back({"name before site", noName, "请输入项目名称"});
    SubmissionForm noSite = sendForm();
    noSite.site.clear();
    cases.push_back({"site", noSite, "请输入网站或者APP名称或者公众号名称"});
    SubmissionForm noType = sendForm();
    noType.typeText.clear();
    cases.push_back({"type", noType, "请选择注册类型"});
    SubmissionForm noTargets = sendForm();
    noTargets.mobile.clear();
    cases.push_back({"targets", noTargets, "移动，联通，电信至少需要填写一个！"});
    SubmissionForm sendWithHash = sendForm();
    sendWithHash.featureText = "#";
    cases.push_back({"send ignores #", sendWithHash, ""});
    for (const Case& c : cases) {
        const FormCheck refusal = submissionRefusal(c.form);
        EXPECT_EQ(refusal ? refusal->text : std::string(), gbk(c.refusal)) << c.name;
        EXPECT_EQ(refusal ? refusal->icon : MessageIcon::None, MessageIcon::None) << c.name;
    }
}

TEST(ProjectSubmission, AnswerRule)
{
    struct Case {
        SubmissionType type;
        const char* answer;
        OutcomeKind kind;
        const char* message;
    };
    const std::vector<Case> cases = {
        {SubmissionType::Receive, "xx1|yesyy", OutcomeKind::Success,
         "你的申请已经提交，如果没立即显示，说明项目存在敏感词需要客服审核！"},
        {SubmissionType::Send, "1|yes", OutcomeKind::Success, "你的申请已经提交，请耐心等待客服审核！"},
        {SubmissionType::Receive, "1", OutcomeKind::Refused, "1"},
        {SubmissionType::Receive, "-1|yes", OutcomeKind::Refused, "填写信息不正确，不完善！"},
        {SubmissionType::Send, "-2", OutcomeKind::Refused, "项目已经存在，无需再次申请！"},
        {SubmissionType::Receive, "-3", OutcomeKind::Refused, "请输入短信内容"},
        {SubmissionType::Send, "-3", OutcomeKind::Refused, "-3"},
        {SubmissionType::Send, "0|账号不存在", OutcomeKind::Refused, "0|账号不存在"},
        {SubmissionType::Send, "", OutcomeKind::NoAnswer, "网络连接失败，请检查网络后重试"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = submissionOutcome(c.type, gbk(c.answer));
        EXPECT_EQ(outcome.kind, c.kind) << c.answer;
        EXPECT_EQ(outcome.message, UserMessage{gbk(c.message)}) << c.answer;
    }
}

TEST(ProjectSubmission, BodiesInOrder)
{
    test::ScriptedPlatform platform([](const test::PlatformCall&) { return "1|yes"; });
    const PlatformClient client = platform.client("user01", "secret");
    EXPECT_TRUE(submitProject(client, receiveForm()).succeeded());
    SubmissionForm send = sendForm();
    send.unicom = "a&b";
    EXPECT_TRUE(submitProject(client, send).succeeded());
    const auto calls = platform.calls();
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[0].name, "?u=addshop");
    EXPECT_EQ(calls[0].names(), (std::vector<std::string>{"zh", "lx", "mc", "wz", "dxnr", "pd"}));
    EXPECT_EQ(calls[0].value("mc"), gbk("新项目&1"));
    EXPECT_EQ(calls[0].value("dxnr"), gbk("【新站】验证码1234，5分钟"));
    // The feature text travels as UTF-8 escapes.
    EXPECT_EQ(calls[0].pairs[5].second, "%E3%80%90%E6%96%B0%E7%AB%99%E3%80%91");
    EXPECT_EQ(calls[1].names(),
              (std::vector<std::string>{"zh", "lx", "mc", "wz", "fsnr", "ydfs", "ltfs", "dxfs"}));
    EXPECT_EQ(calls[1].value("ltfs"), "a&b");
    EXPECT_EQ(calls[1].value("fsnr"), gbk("注册 ABC"));
}

} // namespace
} // namespace orvane
