#include "protocol/PlatformClient.h"

#include "protocol/FormPairs.h"
#include "support/RecordingServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

using test::FormPairs;
using test::formPairs;
using test::queryPairs;
using test::valueOf;

const std::string kSalt = "582716";
const std::string kChinese = "\xD6\xD0\xCE\xC4";             // "中文" in GBK
const std::string kChineseUtf8 = "\xE4\xB8\xAD\xE6\x96\x87"; // "中文" in UTF-8
const std::string kAwkward = "pa&ss=1%+ ?";                  // every character a query would misread

TEST(RequestKey, IsLowercaseMd5OfAccountPasswordAndSalt)
{
    EXPECT_EQ(requestKey("user01", "secret", "582716"), "1c52bdacf3d9212a7f696e4717ffb80a");
    // Over the raw GBK bytes, never over an encoded form.
    EXPECT_EQ(requestKey(kChinese + "ab", "pa&ss=1%", "123456"), "fc545c87f11e8052a99d1d8bd398a220");

    const PlatformClient client({}, "582716", Credentials{"user01", "secret", "tok"});
    EXPECT_EQ(client.key(), "1c52bdacf3d9212a7f696e4717ffb80a");
}

TEST(JoinParams, EncodesEveryValueOverItsGbkBytes)
{
    struct Case {
        Params params;
        std::string joined;
    };
    const std::vector<Case> cases = {
        {{}, ""},
        {{{"zh", "user01"}}, "zh=user01"},
        {{{"zh", "a-b.c"}, {"mm", ""}}, "zh=a-b.c&mm="},
        {{{"mm", "pa&ss=1%"}}, "mm=pa%26ss%3D1%25"},
        {{{"txt", "a+b c/d_e~"}}, "txt=a%2Bb%20c%2Fd_e~"},
        {{{"zh", kChinese}}, "zh=%D6%D0%CE%C4"},
        // A value its feature encoded already goes in once.
        {{{"bz", "%E4%B8%AD", true}, {"k", "%"}}, "bz=%E4%B8%AD&k=%25"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joinParams(c.params), c.joined);
    }
}

TEST(SealText, IsUppercaseHexOfRc4WithTheClientKey)
{
    EXPECT_EQ(sealText("Plaintext", "Key"), "BBF316E8D940AF0AD3");
    const std::string sealed = sealText("u=sc", kSalt);
    EXPECT_EQ(sealed.size(), 8u);
    EXPECT_EQ(sealed.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(sealText("", kSalt), "");
    EXPECT_EQ(unsealText("", kSalt), "");
}

TEST(SealText, UnsealGivesBackTheGbkBytes)
{
    for (const std::string& text :
         {std::string("u=sc"), "xm=query_list&gjz=" + kChinese, kAwkward, std::string("\x01\xFF\x80", 3)}) {
        EXPECT_EQ(unsealText(sealText(text, kSalt), kSalt), text);
    }
    // Either case of hexadecimal digits is read.
    EXPECT_EQ(unsealText("bbf316e8d940af0ad3", "Key"), "Plaintext");
}

TEST(Answers, FormAnswerConvertsToGbkAndDropsQuestionMarks)
{
    EXPECT_EQ(formAnswer("a?b"), "ab");
    EXPECT_EQ(formAnswer("\xEF\xBB\xBFyes</br>1"), "yes</br>1");
    EXPECT_EQ(formAnswer(kChineseUtf8 + "|x"), kChinese + "|x");
    EXPECT_EQ(formAnswer(""), "");
}

TEST(Answers, ActionAnswerPercentDecodesThroughUtf8)
{
    EXPECT_EQ(actionAnswer("1%7Cabc"), "1|abc");
    EXPECT_EQ(actionAnswer("%E4%B8%AD%e6%96%87"), kChinese);
    EXPECT_EQ(actionAnswer("a+b%3Fc?d"), "a+bcd");
    EXPECT_EQ(actionAnswer("%EF%BB%BF1|ok"), "1|ok");
}

TEST(Answers, SealedAnswerUnsealsAcrossLineBreaksAndConverts)
{
    const std::string sealed = sealText(kChineseUtf8 + "|a?b", kSalt);
    const std::string broken = sealed.substr(0, 6) + "\r\n" + sealed.substr(6) + "\r\n";
    EXPECT_EQ(sealedAnswer(broken, kSalt), kChinese + "|ab");
    EXPECT_EQ(sealedAnswer(sealText("\xEF\xBB\xBF"
                                    "1|x",
                                    kSalt),
                           kSalt),
              "1|x");
    EXPECT_EQ(sealedAnswer("", kSalt), "");
}

TEST(Answers, VariantsTakeTheDecipheredBytesAsGbk)
{
    const std::string plain = "1|" + kChinese + "?";
    const std::string sealed = sealText(plain, kSalt);
    EXPECT_EQ(apiAccountAnswer(sealed.substr(0, 4) + "\r\n" + sealed.substr(4), kSalt), plain);
    EXPECT_EQ(referralAnswer(sealed, kSalt), plain);
    // The general decoding would read those bytes as UTF-8 and lose them.
    EXPECT_NE(sealedAnswer(sealed, kSalt), plain);
}

TEST(SplitFields, WritesPiecesAndCountsThem)
{
    std::string a = "keep", b = "keep", c = "keep";
    EXPECT_EQ(splitFields("a</br></br>b", "</br>", {&a, &b, &c}), 3);
    EXPECT_EQ(a, "a");
    EXPECT_EQ(b, "");
    EXPECT_EQ(c, "b");

    a = b = "keep";
    EXPECT_EQ(splitFields("a</br>", "</br>", {&a, &b}), 1);
    EXPECT_EQ(a, "a");
    EXPECT_EQ(b, "keep");

    a = "keep";
    EXPECT_EQ(splitFields("", "</br>", {&a}), 0);
    EXPECT_EQ(a, "keep");

    // Fewer outputs than pieces: the count still tells all of them.
    EXPECT_EQ(splitFields("1|2|3|4", "|", {&a}), 4);
    EXPECT_EQ(a, "1");
}

// A client whose two bases point at one loopback server.
class Families : public ::testing::Test {
protected:
    support::RecordedRequest last() const
    {
        const auto seen = server.requests();
        return seen.empty() ? support::RecordedRequest{} : seen.back();
    }
    void answerWith(const std::string& body)
    {
        server.setHandler([body](const support::RecordedRequest&) { return support::Reply::ok(body); });
    }

    support::RecordingServer server{[](const support::RecordedRequest&) {
        return support::Reply::ok("a?b");
    }};
    PlatformClient client{ApiEndpoints{server.url("/api/"), server.url("/api/cv1/")}, kSalt,
                          Credentials{"user01", kAwkward, "tok123"}};
};

TEST_F(Families, FormPostsEncodedPairsToTheAccountBase)
{
    EXPECT_EQ(client.form(RequestKind::ReadOnly, "?u=vip",
                          {{"zh", "user01"}, {"mm", kAwkward}, {"key", client.key()}}),
              "ab");

    const support::RecordedRequest seen = last();
    EXPECT_EQ(seen.method(), "POST");
    EXPECT_EQ(seen.target(), "/api/?u=vip");
    EXPECT_EQ(seen.body, "zh=user01&mm=pa%26ss%3D1%25%2B%20%3F&key=" + client.key());
    const FormPairs pairs = formPairs(seen.body);
    EXPECT_EQ(pairs.size(), 3u);
    EXPECT_EQ(valueOf(pairs, "zh"), "user01");
    EXPECT_EQ(valueOf(pairs, "mm"), kAwkward);
    EXPECT_EQ(valueOf(pairs, "key"), requestKey("user01", kAwkward, kSalt));
}

TEST_F(Families, FormCarriesGbkTextIntact)
{
    client.form(RequestKind::Changing, "?u=bz_vip", {{"bz", kChinese + " & more"}});
    EXPECT_EQ(valueOf(formPairs(last().body), "bz"), kChinese + " & more");
}

TEST_F(Families, ActionGetsTheAccountBaseWithPairsInTheUrl)
{
    answerWith("1%7Cabc");
    EXPECT_EQ(client.actionUrl("getSummary", {}), server.url("/api/?action=getSummary&token=tok123"));
    EXPECT_EQ(client.action(RequestKind::ReadOnly, "getMessage",
                            {{"mobile", "1380000"}, {"txt", kAwkward}, tokenSlot()}),
              "1|abc");

    const support::RecordedRequest seen = last();
    EXPECT_EQ(seen.method(), "GET");
    EXPECT_EQ(seen.body, "");
    EXPECT_EQ(seen.target(),
              "/api/?action=getMessage&mobile=1380000&txt=pa%26ss%3D1%25%2B%20%3F&token=tok123");
    const FormPairs query = queryPairs(seen.target());
    EXPECT_EQ(query.size(), 4u);
    EXPECT_EQ(valueOf(query, "txt"), kAwkward);
}

TEST_F(Families, ActionCarriesTheClientsTokenFirstOrAtItsSlot)
{
    struct Case {
        Params params;
        std::string query;
    };
    const std::vector<Case> cases = {
        {{}, "?action=op&token=tok123"},
        {{{"phone", "1"}, {"sid", "2"}}, "?action=op&token=tok123&phone=1&sid=2"},
        {{{"sid", "2"}, tokenSlot(), {"qx", "1"}}, "?action=op&sid=2&token=tok123&qx=1"},
        {{{"sid", "2"}, {"phone", "1"}, tokenSlot()}, "?action=op&sid=2&phone=1&token=tok123"},
    };
    for (const Case& c : cases) {
        const std::string url = client.actionUrl("op", c.params);
        EXPECT_EQ(url.substr(url.find('?')), c.query);
    }
    // A replaced token (a new API account name) goes with the next request.
    PlatformClient renewed = client;
    renewed.setCredentials({"user01", kAwkward, "new&tok"});
    const std::string url = renewed.actionUrl("op", {{"sid", "2"}, tokenSlot()});
    EXPECT_EQ(url.substr(url.find('?')), "?action=op&sid=2&token=new%26tok");
}

TEST_F(Families, SealedPostsTheSealedFormAsTheWholeBody)
{
    answerWith(sealText("\xE4\xB8\xAD|ok?", kSalt));
    // The operation's own fixed pair goes in as written; the user's values are encoded.
    const Params params = {{"u", "hq_shop", true}, {"zh", "user01"}, {"mm", kAwkward}, {"key", client.key()}};
    EXPECT_EQ(client.sealed(RequestKind::ReadOnly, params), "\xD6\xD0|ok");

    const support::RecordedRequest seen = last();
    EXPECT_EQ(seen.method(), "POST");
    EXPECT_EQ(seen.target(), "/api/cv1/");
    EXPECT_EQ(seen.body, client.sealedBody(params));
    const std::string plain = unsealText(seen.body, kSalt);
    EXPECT_TRUE(plain.starts_with("u=hq_shop&zh=user01&mm=")) << plain;
    const FormPairs pairs = formPairs(plain);
    EXPECT_EQ(pairs.size(), 4u);
    EXPECT_EQ(valueOf(pairs, "mm"), kAwkward);
    EXPECT_EQ(valueOf(pairs, "key"), client.key());
}

TEST_F(Families, SealedVariantsReturnTheRawAnswer)
{
    const std::string sealedAnswerText = sealText("1|" + kChinese, kSalt);
    answerWith(sealedAnswerText);
    EXPECT_EQ(client.sealedRaw(RequestKind::Changing, {{"t", "edit_api", true}}), sealedAnswerText);
    EXPECT_EQ(client.sealedOnRequestObject(RequestKind::ReadOnly, {{"t", "tuiguang", true}}),
              sealedAnswerText);
    EXPECT_EQ(last().method(), "POST");
    EXPECT_EQ(last().target(), "/api/cv1/");
    EXPECT_EQ(unsealText(last().body, kSalt), "t=tuiguang");
}

TEST_F(Families, FormOnSessionSendsBodyOrUrlPairsByMethod)
{
    answerWith("x?y");
    EXPECT_EQ(client.formOnSession(RequestKind::ReadOnly, "?p=order_status", {{"order", "a&b"}}), "x?y");
    EXPECT_EQ(last().method(), "POST");
    EXPECT_EQ(last().body, "order=a%26b");

    client.formOnSession(RequestKind::ReadOnly, "?t=openid&type=query", {{"zh", "us&er"}}, HttpMethod::Get);
    EXPECT_EQ(last().method(), "GET");
    EXPECT_EQ(last().target(), "/api/?t=openid&type=query&zh=us%26er");
    EXPECT_EQ(valueOf(queryPairs(last().target()), "zh"), "us&er");
}

TEST(FamiliesWithoutServer, FailedTransportGivesEmptyAnswers)
{
    const std::string base = "http://127.0.0.1:" + std::to_string(support::closedPort());
    const PlatformClient client({base + "/api/", base + "/api/cv1/"}, kSalt, {"user01", "secret", "tok"});
    EXPECT_EQ(client.form(RequestKind::Changing, "?t=login", {{"zh", "user01"}}), "");
    EXPECT_EQ(client.action(RequestKind::ReadOnly, "getSummary", {}), "");
    EXPECT_EQ(client.sealed(RequestKind::ReadOnly, {{"u", "sc", true}}), "");
}

} // namespace
} // namespace orvane
