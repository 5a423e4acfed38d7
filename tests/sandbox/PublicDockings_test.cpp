// The public-docking area of the sandbox: the paged public list, the signed markup rule and
// project search (the signature over the account base the client uses, which a login may change),
// users' docking requests, and dealers' dockings made through the control endpoint.
#include "DockingCalls.h"
#include "SandboxCalls.h"
#include "SandboxControl.h"
#include "SandboxFixtures.h"
#include "protocol/StartupRequests.h"
#include "support/SandboxProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

using sandboxtest::control;
using sandboxtest::controlListing;
using sandboxtest::ControlPairs;
using sandboxtest::gbk;
using sandboxtest::joinDocking;
using sandboxtest::joinStatus;
using sandboxtest::listRows;
using sandboxtest::pieces;
using support::SandboxOptions;
using support::SandboxProcess;

// The signature as the client computes it: md5(account "-" slice of md5(base "-" salt)).
std::string clientSignature(const PlatformConfig& config, const std::string& base, const std::string& account)
{
    // The base enters the hash as plain text, so two spellings of one address, such as another
    // host name for the same machine, give different signatures.
    const std::string first = md5Hex(base + "-" + config.publicSignatureSalt);
    // Offset and length are kept as decimal text in the settings. stoul throws if they are not
    // numbers, and substr throws if the offset lies beyond the 32 digits of the digest; a length
    // that is too long is just cut. Offset 0 with length 32 takes the whole digest.
    const std::string slice =
        first.substr(std::stoul(config.publicSignatureOffset), std::stoul(config.publicSignatureLength));
    return md5Hex(account + "-" + slice);
}

// "?s=getxp&<key>=<signature>" signed over base, sent to the client's own account base.
std::string markupAnswer(const PlatformClient& client, const PlatformConfig& config, const std::string& base)
{
    const std::string& account = client.credentials().account;
    return client.form(RequestKind::ReadOnly,
                       "?s=getxp&" + config.publicSignatureKey + "=" + clientSignature(config, base, account),
                       {{"zh", account}});
}

std::string searchAnswer(const PlatformClient& client, const PlatformConfig& config,
                         const std::string& keyword)
{
    const std::string& account = client.credentials().account;
    const std::string signature = clientSignature(config, client.endpoints().accountBase, account);
    return client.form(RequestKind::ReadOnly, "?s=shop&" + config.publicSignatureKey + "=" + signature,
                       {{"gjc", keyword}, {"zh", account}});
}

// Sealed "u=vip1", with the project id when it is not empty.
std::string publicPage(const PlatformClient& client, const std::string& page,
                       const std::string& projectId = {})
{
    Params params{{"u", "vip1", true}};
    if (!projectId.empty()) {
        params.push_back({"xmid", urlEncode(projectId, UrlSafe::EncodeAll, UrlBytes::Utf8), true});
    }
    const Params keyed = sandboxtest::keyedBody(client, {}, {{"page", page}});
    params.insert(params.end(), keyed.begin(), keyed.end());
    return client.sealed(RequestKind::ReadOnly, params);
}

std::vector<std::string> codesOf(const std::string& answer)
{
    // Takes the docking code from the third cell of each row. A row that is too short is reported
    // but still adds an empty code, so the number of codes stays equal to the number of rows and
    // nothing is read past the end.
    std::vector<std::string> codes;
    for (const std::vector<std::string>& row : listRows(answer, "</br></br>", "</td></td>")) {
        EXPECT_GE(row.size(), 6u) << "the client skips rows of fewer than 6 cells";
        codes.push_back(row.size() > 2 ? row[2] : "");
    }
    return codes;
}

std::string requestDocking(const PlatformClient& client, const std::string& amount,
                           const std::string& projectId)
{
    return trim(client.formOnSession(RequestKind::Changing, "?s=public&type=addgk",
                                     {{"zh", client.credentials().account},
                                      {"mm", client.credentials().password},
                                      {"kh_dj", amount},
                                      {"uid", projectId}}));
}

class SandboxPublicDockings : public support::DemoSandboxTest {
protected:
    const PlatformConfig& platform() const { return sandbox_.platform(); }
};

TEST_F(SandboxPublicDockings, TheListHasThreeFullPagesNewestFirstAndNothingAfterThem)
{
    // Builds the 30 expected codes. The project ids run through 14 values and then start again: i
    // = 1 gives 1001-PUB01, i = 14 gives 1014-PUB14, i = 15 gives 1001-PUB15 and i = 30 gives
    // 1002-PUB30, since 29 % 14 is 1.
    std::vector<std::string> expected;
    for (int i = 1; i <= 30; ++i) {
        std::string code = std::to_string(1001 + (i - 1) % 14);
        code.append("-PUB").append(i < 10 ? "0" : "").append(std::to_string(i));
        expected.push_back(code);
    }
    // The pages are joined before comparing, so a row repeated or lost at a page border is noticed
    // as well.
    std::vector<std::string> listed;
    for (const char* page : {"1", "2", "3"}) {
        const std::vector<std::string> codes = codesOf(publicPage(demo_, page));
        EXPECT_EQ(codes.size(), 10u) << "page " << page;
        listed.insert(listed.end(), codes.begin(), codes.end());
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(publicPage(demo_, "4"), "") << "past the last page the answer is empty";
    EXPECT_EQ(codesOf(publicPage(demo_, "3")).size(), 10u) << "and page 3 is still there";
    // A page that is zero or not a number is answered with the first page, not with an error.
    for (const char* notANumber : {"0", "abc", ""}) {
        EXPECT_EQ(codesOf(publicPage(demo_, notANumber)).front(), "1001-PUB01") << notANumber;
    }

    // The first five cells have fixed values; the sixth is checked just for its length of 19
    // characters.
    const std::vector<std::vector<std::string>> first =
        listRows(publicPage(demo_, "1"), "</br></br>", "</td></td>");
    EXPECT_EQ(std::vector<std::string>(first[0].begin(), first[0].begin() + 5),
              (std::vector<std::string>{"1001", gbk("淘金商城"), "1001-PUB01", "0.30", gbk("正常供卡")}));
    EXPECT_EQ(first[0][5].size(), 19u) << first[0][5];
}

TEST_F(SandboxPublicDockings, TheListFiltersByProjectAndRefusesAWrongKey)
{
    // With ids repeating after 14 dockings, project 1001 owns numbers 1, 15 and 29. These three
    // fit on one page, so page 2 of the filtered list is empty.
    EXPECT_EQ(codesOf(publicPage(demo_, "1", "1001")),
              (std::vector<std::string>{"1001-PUB01", "1001-PUB15", "1001-PUB29"}));
    EXPECT_EQ(publicPage(demo_, "2", "1001"), "");
    EXPECT_EQ(publicPage(demo_, "1", "2001"), "") << "a send project has no dockings";
    // The filter takes an id, not a name: this text is part of the name of project 1001 and still
    // finds nothing.
    EXPECT_EQ(publicPage(demo_, "1", gbk("淘金")), "");

    // A refusal must differ from the empty answer of a page past the end, so it has to contain
    // text but no cell separator.
    const std::string refused = publicPage(sandbox_.client("demo01", "demo1234567"), "1");
    EXPECT_FALSE(refused.empty());
    EXPECT_FALSE(contains(refused, "</td></td>")) << refused;
}

TEST_F(SandboxPublicDockings, TheMarkupRuleNeedsTheSignatureAndFollowsTheControlEndpoint)
{
    const std::string base = demo_.endpoints().accountBase;
    EXPECT_EQ(pieces(markupAnswer(demo_, platform(), base), "</br>"),
              (std::vector<std::string>{"1", "2", "1", "20", "10"}));

    ASSERT_EQ(control(sandbox_, "markup", {{"mode", "0"}, {"percentage", "12.50"}}).text,
              "markup 0 1 12.5 10");
    EXPECT_EQ(pieces(markupAnswer(demo_, platform(), base), "</br>"),
              (std::vector<std::string>{"1", "0", "1", "12.5", "10"}));
    for (const ControlPairs& bad :
         {ControlPairs{{"mode", "3"}}, ControlPairs{{"addend", "-1"}}, ControlPairs{{"threshold", "1e3"}},
          ControlPairs{{"percentage", "0.00001"}}}) {
        EXPECT_EQ(control(sandbox_, "markup", bad).status, 400) << bad.front().first;
    }

    PlatformConfig otherSalt = platform();
    otherSalt.publicSignatureSalt = "AAAAAAAAAAAAAAAA";
    const std::string& key = platform().publicSignatureKey;
    const std::vector<std::pair<const char*, std::string>> refusals = {
        {"another salt", markupAnswer(demo_, otherSalt, base)},
        {"another base", markupAnswer(demo_, platform(), base + "x")},
        {"another account's signature",
         demo_.form(RequestKind::ReadOnly,
                    "?s=getxp&" + key + "=" + clientSignature(platform(), base, "normal01"),
                    {{"zh", "demo01"}})},
        {"no signature", demo_.form(RequestKind::ReadOnly, "?s=getxp", {{"zh", "demo01"}})},
        {"another key name",
         demo_.form(RequestKind::ReadOnly, "?s=getxp&sign=" + clientSignature(platform(), base, "demo01"),
                    {{"zh", "demo01"}})},
    };
    for (const auto& [what, answer] : refusals) {
        EXPECT_FALSE(answer.empty()) << what;
        EXPECT_LT(pieces(answer, "</br>").size(), 5u) << what << ": " << answer;
    }
}

TEST_F(SandboxPublicDockings, TheSignatureFollowsTheAccountBaseALoginHandsOut)
{
    const std::string configured = demo_.endpoints().accountBase;
    // Another address text that leads to the same sandbox through the same port. The signature
    // covers the text, so the change matters although the server is the same.
    const std::string moved = "http://localhost:" + std::to_string(sandbox_.port()) + "/api/";
    ASSERT_EQ(control(sandbox_, "login-base", {{"base", moved}}).status, 200);

    // Has to log in after the control call, because a client learns the base from the login
    // answer. demo_ logged in earlier and therefore keeps the configured base.
    const PlatformClient client = sandbox_.loggedIn("demo01", "demo123456");
    ASSERT_FALSE(client.credentials().token.empty());
    EXPECT_EQ(client.endpoints().accountBase, moved);

    // A signature is accepted when it was made over the base to which the request is sent. The
    // three checks pair new with new, old signature with new address, and old with old.
    EXPECT_EQ(pieces(markupAnswer(client, platform(), moved), "</br>").size(), 5u);
    EXPECT_LT(pieces(markupAnswer(client, platform(), configured), "</br>").size(), 5u)
        << "signed over the configured base but sent to the new one";
    EXPECT_EQ(pieces(markupAnswer(demo_, platform(), configured), "</br>").size(), 5u)
        << "a client still on the configured base signs over it";

    // These differ from an acceptable base in the scheme, in the path and by a space in the host.
    for (const char* bad : {"ftp://localhost/api/", "http://localhost/other/", "http://a b/api/"}) {
        EXPECT_EQ(control(sandbox_, "login-base", {{"base", bad}}).status, 400) << bad;
    }
    ASSERT_EQ(control(sandbox_, "login-base", {{"base", ""}}).status, 200);
    // A fresh login request shows which base is handed out after the reset; the clients created
    // above would still hold the bases they got earlier.
    EXPECT_EQ(requestLogin(sandbox_.client("demo01", "demo123456"), "demo01", "demo123456", {}).accountBase,
              configured);
}

// Uses no fixture because the settings must be given to the process when it is constructed, so it
// starts a sandbox of its own.
TEST(SandboxPublicSignatureSettings, TheSandboxSignsWithThePlatformIniValues)
{
    SandboxOptions options;
    options.platformIni = "[platform]\npublic_signature_salt = ZZZZyyyyXXXXwwww\n"
                          "public_signature_key = k1k2k3k4k5k6k7k8\npublic_signature_offset = 0\n"
                          "public_signature_length = 32\n";
    const SandboxProcess sandbox(options);
    ASSERT_TRUE(sandbox.started()) << sandbox.error();
    // Makes sure that the ini text was read at all; otherwise the signature checks below would be
    // testing the built-in values.
    ASSERT_EQ(sandbox.platform().publicSignatureKey, "k1k2k3k4k5k6k7k8");
    const PlatformClient client = sandbox.client("demo01", "demo123456");
    const std::string base = client.endpoints().accountBase;
    EXPECT_EQ(pieces(markupAnswer(client, sandbox.platform(), base), "</br>").size(), 5u);
    // Same client, same base and same account: just the signature settings differ, so these alone
    // cause the refusal.
    EXPECT_LT(pieces(markupAnswer(client, builtInPlatformConfig(), base), "</br>").size(), 5u);
}

TEST_F(SandboxPublicDockings, TheProjectSearchListsReceiveProjectsAsChoicesAfterAStatusPiece)
{
    EXPECT_EQ(pieces(searchAnswer(demo_, platform(), gbk("淘金")), "</br></br>"),
              (std::vector<std::string>{"1", gbk("[1001]淘金商城(0.50)")}));
    EXPECT_EQ(pieces(searchAnswer(demo_, platform(), "gamehub"), "</br></br>"),
              (std::vector<std::string>{"1", gbk("[1005]GameHub(0.80)")}));
    EXPECT_EQ(pieces(searchAnswer(demo_, platform(), gbk("短信群发")), "</br></br>"),
              std::vector<std::string>{"1"})
        << "send projects are not offered";
    EXPECT_EQ(pieces(searchAnswer(demo_, platform(), ""), "</br></br>").size(), 15u);

    const std::string signature = clientSignature(platform(), demo_.endpoints().accountBase, "demo01");
    const std::string refused =
        demo_.form(RequestKind::ReadOnly, "?s=shop&" + platform().publicSignatureKey + "=" + signature,
                   {{"gjc", gbk("淘金")}, {"zh", "normal01"}});
    EXPECT_FALSE(contains(refused, "[1001]")) << refused;
}

TEST_F(SandboxPublicDockings, DockingRequestsAnswerOneZeroOrMinusOneAndAreListed)
{
    const PlatformClient normal = sandbox_.client("normal01", "normal123456");
    // The client is held by reference, so it must outlive the list. demo_ and normal do; a
    // temporary client in the table would leave the reference dangling.
    struct Case {
        const char* what;
        const PlatformClient& client;
        std::string amount, projectId, answer;
    };
    // The order matters, as the cases build on each other. The first one occupies project 1001, so
    // the next two get -1 even from another account, while 1002 is still free. Project 1003 has
    // not been requested before, so its -2 answers come from the amount alone.
    const std::vector<Case> cases = {
        {"first request", demo_, "1.5", "1001", "1"},
        {"the same project again", demo_, "2", "1001", "-1"},
        {"another account, same project", normal, "2", "1001", "-1"},
        {"another project", normal, "0.35", "1002", "1"},
        {"unknown project", demo_, "1", "99999", "0"},
        {"send project", demo_, "1", "2001", "0"},
        {"amount no number", demo_, "abc", "1003", "-2"},
        {"amount zero", demo_, "0", "1003", "-2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(requestDocking(c.client, c.amount, c.projectId), c.answer) << c.what;
    }
    const std::string refused = requestDocking(sandbox_.client("demo01", "wrong"), "1", "1003");
    // A wrong password must not be answered with one of the three codes, which would be taken for
    // a result of the request.
    EXPECT_TRUE(refused != "1" && refused != "0" && refused != "-1") << refused;

    // Ten minutes are 600 seconds, so 601 is just past the time during which project 1001 is
    // blocked.
    ASSERT_TRUE(sandbox_.advanceClock(601));
    EXPECT_EQ(requestDocking(demo_, "1.25", "1001"), "1") << "ten minutes later";

    // Just the accepted requests are recorded, in order: 1.5 for 1001, 0.35 for 1002 and 1.25 for
    // 1001. The cells are a label, a running number, the account, the project and the amount.
    const std::vector<std::vector<std::string>> listed = controlListing(sandbox_, "docking-requests");
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(listed[0].begin(), listed[0].begin() + 5),
              (std::vector<std::string>{"request", "1", "demo01", "1001", "1.5"}));
    EXPECT_EQ(listed[1][2], "normal01");
    EXPECT_EQ(listed[2][4], "1.25");
}

TEST_F(SandboxPublicDockings, DockingsMadeThroughTheControlEndpointCanBeListedAndJoined)
{
    // The answer text is the code of the new docking, which begins with the project id and is used
    // below for listing and joining.
    const sandboxtest::ControlAnswer made =
        control(sandbox_, "docking",
                {{"dealer", "dealer02"}, {"project", "1002"}, {"kind", "public"}, {"price", "0.55"}});
    ASSERT_EQ(made.status, 200) << made.text;
    EXPECT_TRUE(made.text.starts_with("1002-")) << made.text;
    EXPECT_EQ(codesOf(publicPage(demo_, "1")).front(), made.text) << "newest first";
    // 31 public dockings now fill three pages of ten, and the oldest one moves to a fourth page,
    // which was empty before.
    EXPECT_EQ(codesOf(publicPage(demo_, "4")), std::vector<std::string>{"1002-PUB30"});

    // Leaving out kind makes the docking exclusive, and leaving out price gives it the project's
    // own. It stays off the public list but can be joined by its code.
    const sandboxtest::ControlAnswer exclusive =
        control(sandbox_, "docking", {{"dealer", "dealer03"}, {"project", "1004"}});
    ASSERT_EQ(exclusive.status, 200);
    EXPECT_NE(codesOf(publicPage(demo_, "1")).front(), exclusive.text) << "exclusive ones are not listed";
    // The order of joining decides the order of the rows read below: row 0 is the exclusive
    // docking and row 1 the public one.
    ASSERT_EQ(joinStatus(joinDocking(demo_, exclusive.text)), "1");
    ASSERT_EQ(joinStatus(joinDocking(demo_, made.text)), "1");
    const std::vector<std::vector<std::string>> rows = sandboxtest::dockingRows(demo_);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][3], "0.30") << "the project's price by default";
    EXPECT_EQ(rows[1][3], "0.55");
    EXPECT_EQ(rows[1][6], gbk("公开对接"));

    // 404 stands for a dealer or project that cannot be used: demo01 as the dealer, or the send
    // project 2001. 400 stands for a bad value: an unknown kind, a price with three decimals or a
    // price of zero.
    const std::vector<std::pair<ControlPairs, int>> refusals = {
        {{{"dealer", "demo01"}, {"project", "1002"}}, 404},
        {{{"dealer", "dealer01"}, {"project", "2001"}}, 404},
        {{{"dealer", "dealer01"}, {"project", "1002"}, {"kind", "open"}}, 400},
        {{{"dealer", "dealer01"}, {"project", "1002"}, {"price", "0.505"}}, 400},
        {{{"dealer", "dealer01"}, {"project", "1002"}, {"price", "0"}}, 400},
    };
    for (const auto& [pairs, status] : refusals) {
        EXPECT_EQ(control(sandbox_, "docking", pairs).status, status) << pairs.front().second;
    }
}

} // namespace
} // namespace orvane
