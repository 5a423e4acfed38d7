// Project submissions in the sandbox: both variants of "?u=addshop" with the status words the
// client tells apart, and a submission approved through the control endpoint joining the
// catalogue.
#include "SandboxCalls.h"
#include "SandboxControl.h"
#include "projects/ProjectRequests.h"
#include "receive/NumberRequests.h"
#include "support/SandboxProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

using sandboxtest::control;
using sandboxtest::controlListing;
using sandboxtest::gbk;
using support::SandboxProcess;

// Posts project submissions to a sandbox server process and compares its answers with the status
// words a client tells apart. The two form structs default to a complete submission, and a test
// changes only the fields its case is about. submitReceive and submitSend turn a form into the
// fields of the request, and outcome reduces the answer to one word. GoogleTest builds a new
// fixture for each test, so each starts with a sandbox process of its own. Within a test the order
// of submissions matters, because an accepted name turns a later use of it into a duplicate.
struct ReceiveForm {
    std::string account = "demo01";
    std::string name = "Foo";
    std::string site = "foo.example";
    std::string sample = gbk("【Foo】您的验证码是123456，请勿泄露（5分钟）");
    std::string features = gbk("（5分钟）|【Foo】");
};

struct SendForm {
    std::string account = "demo01";
    std::string name = "Bar";
    std::string site = "bar.example";
    std::string content = gbk("您的快递已到");
    std::string mobile = "13800138000|13900139000";
    std::string unicom;
    std::string telecom;
};

std::string submitReceive(const PlatformClient& client, const ReceiveForm& f)
{
    return client.form(RequestKind::Changing, "?u=addshop",
                       {{"zh", f.account},
                        {"lx", gbk("收验证码")},
                        {"mc", f.name},
                        {"wz", f.site},
                        {"dxnr", f.sample},
                        {"pd", urlEncode(f.features, UrlSafe::KeepSafe, UrlBytes::Utf8), true}});
}

std::string submitSend(const PlatformClient& client, const SendForm& f)
{
    return client.form(RequestKind::Changing, "?u=addshop",
                       {{"zh", f.account},
                        {"lx", gbk("发验证码")},
                        {"mc", f.name},
                        {"wz", f.site},
                        {"fsnr", f.content},
                        {"ydfs", f.mobile},
                        {"ltfs", f.unicom},
                        {"dxfs", f.telecom}});
}

// A form of the defaults with one change made.
template <typename Form> Form changed(void (*change)(Form&))
{
    Form form;
    // The change is a plain function pointer, so a lambda passed for it must not capture anything.
    change(form);
    return form;
}

// The answer as the client judges it: -1, -2, -3 (receive only), "1|yes", else the answer itself.
std::string outcome(const std::string& answer, bool receive)
{
    // The words are tried in this order and the first one found anywhere in the answer wins. For a
    // send submission "-3" is passed over, so an answer of "-3" comes out as "shown: -3".
    for (const char* word : {"-1", "-2", "-3", "1|yes"}) {
        if ((receive || std::string(word) != "-3") && contains(answer, word)) {
            return word;
        }
    }
    // The prefix keeps an unrecognised answer from comparing equal to a status word and puts its
    // full text into the failure output.
    return "shown: " + answer;
}

class SandboxSubmissions : public ::testing::Test {
protected:
    // A failed assertion in SetUp keeps the test body from running against a sandbox that did not
    // start.
    void SetUp() override { ASSERT_TRUE(sandbox_.started()) << sandbox_.error(); }

    // Must stay declared before client_, whose initialiser calls sandbox_.client(); members are
    // initialised in the order of their declaration.
    SandboxProcess sandbox_;
    PlatformClient client_ = sandbox_.client();
};

TEST_F(SandboxSubmissions, ReceiveSubmissionsAnswerByTheirRule)
{
    // Naming the instantiation fixes Form, which lets a lambda convert to the function pointer. A
    // direct call of changed with a lambda could not deduce Form.
    const auto with = changed<ReceiveForm>;
    struct Case {
        const char* what;
        ReceiveForm form;
        std::string outcome;
    };
    // The cases share one sandbox and run in order: the first leaves "Foo" pending, which makes
    // the second a duplicate. The later cases with a site, sample or features fault are named
    // "Baz", since "Foo" could be answered with "-2" before the fault under test is reached.
    const std::vector<Case> cases = {
        {"complete", ReceiveForm{}, "1|yes"},
        {"the same name again, still pending", ReceiveForm{}, "-2"},
        {"a catalogue name", with([](ReceiveForm& f) { f.name = gbk("淘金商城"); }), "-2"},
        {"no name", with([](ReceiveForm& f) { f.name.clear(); }), "-1"},
        {"no site", with([](ReceiveForm& f) {
             f.name = "Baz";
             f.site.clear();
         }),
         "-1"},
        {"no sample", with([](ReceiveForm& f) {
             f.name = "Baz";
             f.sample.clear();
         }),
         "-3"},
        {"no code in the sample", with([](ReceiveForm& f) {
             f.name = "Baz";
             f.sample = gbk("【Baz】您好");
         }),
         "-1"},
        {"no features", with([](ReceiveForm& f) {
             f.name = "Baz";
             // The case sends "#" rather than an empty string; it has to be refused like a missing
             // entry.
             f.features = "#";
         }),
         "-1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outcome(submitReceive(client_, c.form), true), c.outcome) << c.what;
    }
    const std::string unknown = submitReceive(client_, with([](ReceiveForm& f) { f.account = "nobody"; }));
    // This holds only if the answer contains none of the status words. The check for an empty
    // answer below is needed as well, since an empty one would also pass here.
    EXPECT_EQ(outcome(unknown, true), "shown: " + unknown);
    EXPECT_FALSE(unknown.empty());

    const std::vector<std::vector<std::string>> listed = controlListing(sandbox_, "submissions");
    // Nine submissions were sent, eight from the table and one for the unknown account, and only
    // the first may have been stored.
    ASSERT_EQ(listed.size(), 1u);
    // Only the first ten columns are compared, and the row must have at least that many for the
    // iterator range to be valid. Sample and features are expected byte for byte as GBK, so this
    // also checks that they survive the encoding of the request.
    EXPECT_EQ(std::vector<std::string>(listed[0].begin(), listed[0].begin() + 10),
              (std::vector<std::string>{"submission", "1", "demo01", gbk("收验证码"), "Foo", "foo.example",
                                        "pending", "", ReceiveForm{}.sample, ReceiveForm{}.features}));
}

TEST_F(SandboxSubmissions, SendSubmissionsNeedContentAndWellFormedTargets)
{
    const auto with = changed<SendForm>;
    struct Case {
        const char* what;
        SendForm form;
        std::string outcome;
    };
    // "Bar" stays pending from the first case to the last, which relies on it for its "-2". The
    // cases between use other names, so that a duplicate cannot hide the result they are about.
    const std::vector<Case> cases = {
        {"complete", SendForm{}, "1|yes"},
        {"telecom only", with([](SendForm& f) {
             // One filled list is enough: the mobile numbers are cleared and a single telecom
             // number carries the submission.
             f.name = "Tel";
             f.mobile.clear();
             f.telecom = "13300133000";
         }),
         "1|yes"},
        {"no targets", with([](SendForm& f) {
             f.name = "Baz";
             f.mobile.clear();
         }),
         "-1"},
        {"a short target", with([](SendForm& f) {
             // The default mobile list is still valid here, so one malformed entry, the four-digit
             // "1860", is enough to refuse the whole submission.
             f.name = "Baz";
             f.unicom = "1860|13000130000";
         }),
         "-1"},
        {"no content", with([](SendForm& f) {
             f.name = "Baz";
             f.content.clear();
         }),
         "-1"},
        {"the same name again", SendForm{}, "-2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outcome(submitSend(client_, c.form), false), c.outcome) << c.what;
    }
}

TEST_F(SandboxSubmissions, AnApprovedSubmissionIsAProjectOfTheCatalogueThatReceivesLikeItsSample)
{
    ASSERT_EQ(outcome(submitReceive(client_, ReceiveForm{}), true), "1|yes");
    ASSERT_EQ(outcome(submitSend(client_, SendForm{}), false), "1|yes");
    EXPECT_EQ(requestCatalogue(client_, "Foo"), "") << "pending submissions are not in the catalogue";

    EXPECT_EQ(control(sandbox_, "approve", {{"id", "1"}, {"price", "0.70"}}).text, "project 3001");
    EXPECT_EQ(control(sandbox_, "approve", {{"id", "2"}}).text, "project 3002");
    EXPECT_EQ(control(sandbox_, "approve", {{"id", "1"}}).status, 409);
    EXPECT_EQ(control(sandbox_, "approve", {{"id", "9"}}).status, 404);
    EXPECT_EQ(control(sandbox_, "approve", {{"id", "1"}, {"price", "-1"}}).status, 400);
    EXPECT_EQ(controlListing(sandbox_, "submissions").at(0).at(6), "approved");

    EXPECT_EQ(requestCatalogue(client_, "Foo"), gbk("3001|Foo|0.70|收验证码|foo.example"));
    EXPECT_EQ(requestCatalogue(client_, "Bar"), gbk("3002|Bar|0.50|发验证码|bar.example"));
    EXPECT_EQ(outcome(submitReceive(client_, ReceiveForm{}), true), "-2") << "now a catalogue project";

    const PlatformClient demo = sandbox_.loggedIn("demo01", "demo123456");
    PhoneQuery query;
    query.projectId = "3001";
    const PhoneAnswer taken = requestPhone(demo, query);
    ASSERT_TRUE(taken.hasNumber) << taken.numberOrMessage;
    ASSERT_TRUE(sandbox_.advanceClock(sandbox_.smsDelaySeconds()));
    const SmsAnswer sms = requestMessage(demo, "3001", taken.numberOrMessage);
    ASSERT_TRUE(sms.received) << sms.answer;
    EXPECT_TRUE(sms.message.starts_with(gbk("【Foo】您的验证码是"))) << sms.message;
    EXPECT_TRUE(sms.message.ends_with(gbk("，请勿泄露（5分钟）"))) << sms.message;
    EXPECT_EQ(sms.message.size(), ReceiveForm{}.sample.size()) << "a six-digit code in place of 123456";
}

} // namespace
} // namespace orvane
