// The projects area of the sandbox: catalogue, favourites listing, ids and choices, adding and
// removing favourites, and the checks of keyed requests.
#include "SandboxCalls.h"
#include "support/SandboxProcess.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace orvane {
namespace {

using sandboxtest::gbk;
using sandboxtest::keyed;
using sandboxtest::pieces;
using sandboxtest::utf8Param;
using support::SandboxProcess;

class SandboxProjects : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs its requests
    // against a sandbox that did not start.
    void SetUp() override { ASSERT_TRUE(sandbox_.started()) << sandbox_.error(); }

    std::string catalogue(Param keyword) const
    {
        return sandbox_.client().sealed(
            RequestKind::ReadOnly, {{"xm", "query_list", true}, {"zh", ""}, std::move(keyword), {"xs", ""}});
    }
    std::string favouriteIds(const PlatformClient& client) const
    {
        return client.sealed(RequestKind::ReadOnly, keyed(client, {"u", "hq_shop", true}));
    }
    static Params keyedFavourite(const PlatformClient& client, const std::string& id)
    {
        return {{"zh", client.credentials().account},
                {"mm", client.credentials().password},
                {"xmid", id},
                {"key", client.key()}};
    }

    // Must stay declared before demo_: members are initialised in declaration order, and demo_ is
    // built by a call on sandbox_.
    SandboxProcess sandbox_;
    PlatformClient demo_ = sandbox_.client("demo01", "demo123456");
};

TEST_F(SandboxProjects, CatalogueListsEveryProjectOfBothTypesForAnEmptyKeyword)
{
    // A lower bound, so projects may be added to the catalogue without breaking this test.
    const std::vector<std::string> rows = pieces(catalogue({"gjc", ""}), "<br>");
    ASSERT_GE(rows.size(), 18u);
    std::set<std::string> types;
    for (const std::string& row : rows) {
        const std::vector<std::string> fields = pieces(row, "|");
        // Must be a fatal check: with a shorter row, fields[3] on the next line would read past
        // the end.
        ASSERT_EQ(fields.size(), 5u) << row;
        types.insert(fields[3]);
    }
    // The set drops duplicates, so equality means that both types occur and that no third one
    // does.
    EXPECT_EQ(types, (std::set<std::string>{gbk("收验证码"), gbk("发验证码")}));
}

TEST_F(SandboxProjects, CatalogueFindsByNameOrIdWhicheverWayTheKeywordIsEncoded)
{
    struct Case {
        Param keyword;
        std::string firstId;
    };
    const std::vector<Case> cases = {
        {utf8Param("gjc", gbk("淘金")), "1001"}, // through UTF-8, as the client sends it
        {{"gjc", gbk("淘金")}, "1001"},          // GBK bytes
        {utf8Param("gjc", "1005"), "1005"},
        {utf8Param("gjc", "gamehub"), "1005"}, // letters in any case
    };
    // Each keyword must match exactly one project; the fatal size check also protects rows[0].
    for (const Case& c : cases) {
        const std::vector<std::string> rows = pieces(catalogue(c.keyword), "<br>");
        ASSERT_EQ(rows.size(), 1u) << c.keyword.value;
        EXPECT_EQ(pieces(rows[0], "|")[0], c.firstId);
    }
    EXPECT_TRUE(catalogue(utf8Param("gjc", gbk("没有这个项目"))).empty());
}

TEST_F(SandboxProjects, FavouritesListingGivesFourColumnRowsOfTheAccount)
{
    const std::string answer = sandbox_.client().sealed(
        RequestKind::ReadOnly, {{"xm", "query_list", true}, {"zh", "demo01"}, {"gjc", ""}, {"xs", "yes"}});
    std::vector<std::string> ids;
    for (const std::string& row : pieces(answer, "</br></br>")) {
        const std::vector<std::string> fields = pieces(row, "</td></td>");
        ASSERT_EQ(fields.size(), 4u) << row;
        ids.push_back(fields[0]);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"1001", "1002", "1005", "1006", "2001"}));

    const std::string filtered = sandbox_.client().sealed(
        RequestKind::ReadOnly,
        {{"xm", "query_list", true}, {"zh", "demo01"}, {"gjc", "Game"}, {"xs", "yes"}});
    EXPECT_EQ(pieces(filtered, "</br></br>").size(), 1u) << filtered;
}

TEST_F(SandboxProjects, FavouriteIdsAreFramedByBarsAndChoicesCarryTheIdInBrackets)
{
    EXPECT_EQ(favouriteIds(demo_), "|1001|1002|1005|1006|2001|");

    const std::string choices = demo_.sealed(RequestKind::ReadOnly, keyed(demo_, {"u", "sc", true}));
    const std::vector<std::string> rows = pieces(choices, "<br>");
    ASSERT_EQ(rows.size(), 5u) << choices;
    EXPECT_EQ(rows[0], gbk("[1001]淘金商城(0.50)|收验证码"));
    EXPECT_EQ(rows[4], gbk("[2001]短信群发通知(0.05)|发验证码"));
}

TEST_F(SandboxProjects, AddingAndRemovingFavouritesFollowTheAnswerRule)
{
    const std::string added = demo_.form(RequestKind::Changing, "?u=sc_shop", keyedFavourite(demo_, "1003"));
    EXPECT_NE(added.find('1'), std::string::npos) << added;
    EXPECT_EQ(added.find(gbk("已经存在了")), std::string::npos);
    EXPECT_NE(favouriteIds(demo_).find("|1003|"), std::string::npos);

    const std::string again = demo_.form(RequestKind::Changing, "?u=sc_shop", keyedFavourite(demo_, "1003"));
    EXPECT_NE(again.find(gbk("已经存在了")), std::string::npos) << again;

    const std::string removed =
        demo_.form(RequestKind::Changing, "?u=qx_shop", keyedFavourite(demo_, "1003"));
    EXPECT_NE(removed.find('1'), std::string::npos) << removed;
    EXPECT_EQ(favouriteIds(demo_), "|1001|1002|1005|1006|2001|");

    // Removing 1 leaves 1001 alone, and a second removal or an unknown project is no success.
    for (const std::string& id :
         {std::string("1"), std::string("1003"), std::string("99999"), std::string("")}) {
        const std::string answer = demo_.form(RequestKind::Changing, "?u=qx_shop", keyedFavourite(demo_, id));
        EXPECT_EQ(answer.find('1'), std::string::npos) << id << ": " << answer;
    }
    EXPECT_EQ(demo_.form(RequestKind::Changing, "?u=sc_shop", keyedFavourite(demo_, "99999")).find('1'),
              std::string::npos);
}

TEST_F(SandboxProjects, AnAccountWithoutFavouritesGetsNoIds)
{
    const PlatformClient dealer = sandbox_.client("dealer01", "dealer123456");
    EXPECT_EQ(favouriteIds(dealer), "|");
    EXPECT_TRUE(dealer.sealed(RequestKind::ReadOnly, keyed(dealer, {"u", "sc", true})).empty());
}

TEST_F(SandboxProjects, KeyedRequestsRefuseAWrongKeyPasswordOrAccount)
{
    struct Case {
        const char* what;
        PlatformClient client;
        std::string key; // empty: the client's own key
    };
    const std::vector<Case> cases = {
        {"wrong password", sandbox_.client("demo01", "demo1234567"), ""},
        {"unknown account", sandbox_.client("nobody99", "demo123456"), ""},
        {"frozen account", sandbox_.client("frozen01", "frozen123456"), ""},
        {"account under review", sandbox_.client("review01", "review123456"), ""},
        {"key of another salt", demo_, requestKey("demo01", "demo123456", "000000")},
        {"key in capitals", demo_,
         md5Hex("demo01demo123456" + sandbox_.platform().requestSalt, HexCase::Upper)},
        {"no key", demo_, "-"},
    };
    for (const Case& c : cases) {
        const Credentials& who = c.client.credentials();
        Params body{{"zh", who.account}, {"mm", who.password}, {"xmid", "1003"}};
        if (c.key != "-") {
            body.push_back({"key", c.key.empty() ? c.client.key() : c.key});
        }
        const std::string added = c.client.form(RequestKind::Changing, "?u=sc_shop", body);
        EXPECT_FALSE(added.empty()) << c.what << ": refused, not dropped";
        EXPECT_EQ(added.find('1'), std::string::npos) << c.what << ": " << added;

        Params sealedBody{{"u", "hq_shop", true}};
        sealedBody.insert(sealedBody.end(), body.begin(), body.end());
        EXPECT_EQ(c.client.sealed(RequestKind::ReadOnly, sealedBody).find("|1001|"), std::string::npos)
            << c.what;
    }
    EXPECT_EQ(favouriteIds(demo_), "|1001|1002|1005|1006|2001|") << "nothing was added";
}

} // namespace
} // namespace orvane
