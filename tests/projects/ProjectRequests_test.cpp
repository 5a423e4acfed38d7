// Catalogue search, favourites listing, favourite ids and choices, adding and removing favourites.
#include "projects/ProjectRequests.h"

#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::gbk;
using test::PlatformCall;

TEST(Catalogue, RowsNeedFiveFieldsAndAreMarkedByTheFavourites)
{
    FavouriteSet favourites;
    favourites.load("|12|2|");
    const std::string answer = gbk("12|淘金商城|0.5|收验证码|说明一<br>13|四个字段|0.5|收验证码<br>"
                                   "2|快聊|0.4|发短信|说明二|多余<br><br>");
    const std::vector<ProjectRow> rows = parseCatalogue(answer, favourites);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (ProjectRow{"12", gbk("淘金商城"), "0.5", gbk("收验证码"), "YES", gbk("说明一")}));
    EXPECT_EQ(rows[1], (ProjectRow{"2", gbk("快聊"), "0.4", gbk("发短信"), "YES", gbk("说明二")}));
    EXPECT_TRUE(parseCatalogue("", favourites).empty());

    favourites.remove("2");
    EXPECT_EQ(parseCatalogue(answer, favourites)[1].favourite, "NO");
    EXPECT_EQ(parseCatalogue(answer, favourites)[0].favourite, "YES");
}

TEST(Catalogue, FavouritesListingRowsNeedExactlyFourFields)
{
    FavouriteSet favourites;
    favourites.load("|1001|");
    const std::string answer = gbk("1001</td></td>淘金商城</td></td>0.5</td></td>收验证码</br></br>"
                                   "1002</td></td>五个</td></td>0.6</td></td>收验证码</td></td>多余</br></br>"
                                   "1003</td></td>快聊</td></td>0.4</td></td>收验证码");
    const std::vector<ProjectRow> rows = parseFavouritesListing(answer, favourites);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (ProjectRow{"1001", gbk("淘金商城"), "0.5", gbk("收验证码"), "YES", ""}));
    EXPECT_EQ(rows[1].id, "1003");
    EXPECT_EQ(rows[1].favourite, "NO");
}

TEST(FavouriteAnswer, ExistingFailsAndAOneAnywhereSucceeds)
{
    struct Case {
        const char* answer;
        OutcomeKind kind;
        std::optional<std::string> failure;
    };
    const std::vector<Case> cases = {
        {"1", OutcomeKind::Success, std::nullopt},
        {"收藏成功1次", OutcomeKind::Success, std::nullopt},
        {"1|已经存在了", OutcomeKind::Refused, "已经存在了，无需再次收藏！"},
        {"-0", OutcomeKind::Refused, "服务器响应超时！可能你收藏项目超过服务器储存！"},
        {"", OutcomeKind::NoAnswer, "服务器响应超时！可能你收藏项目超过服务器储存！"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = judgeFavouriteAnswer(gbk(c.answer));
        EXPECT_EQ(outcome.kind, c.kind) << c.answer;
        EXPECT_EQ(outcome.message,
                  c.failure ? std::optional<UserMessage>(UserMessage{gbk(*c.failure)}) : std::nullopt)
            << c.answer;
    }
}

class ProjectRequestsTest : public testing::Test {
protected:
    std::string favouriteAnswer = "1";
    test::ScriptedPlatform platform{[this](const PlatformCall& call) -> std::string {
        if (call.name == "hq_shop") {
            return "|1001|1005|";
        }
        if (call.name == "query_list") {
            return call.value("xs") == "yes"
                       ? "1005</td></td>GameHub</td></td>0.8</td></td>收验证码"
                       : "1001|淘金商城|0.5|收验证码|电商<br>1002|Shop海淘|0.6|收验证码|跨境";
        }
        if (call.name == "sc") {
            return "[1001]淘金商城(0.5)|收验证码<br>[2001]群发(0.05)|发短信<br>x|y|z<br>[1005]GameHub(0.8)|"
                   "收验证码";
        }
        return favouriteAnswer;
    }};
    PlatformClient client = platform.client(gbk("用户01"), "pa&ss");
};

TEST_F(ProjectRequestsTest, CatalogueSearchReloadsTheFavouritesFirst)
{
    FavouriteSet favourites;
    favourites.load("|1002|");
    const std::vector<ProjectRow> rows = searchCatalogue(client, gbk("淘金 a1"), favourites).value.value();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].favourite, "YES");
    EXPECT_EQ(rows[1].favourite, "NO");
    EXPECT_EQ(favourites.ids(), (std::vector<std::string>{"1001", "1005"}));

    const std::vector<PlatformCall> calls = platform.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].family, "sealed");
    EXPECT_EQ(calls[0].names(), (std::vector<std::string>{"u", "zh", "mm", "key"}));
    EXPECT_EQ(calls[0].query.substr(0, 10), "u=hq_shop&");
    EXPECT_EQ(calls[0].value("zh"), gbk("用户01"));
    EXPECT_EQ(calls[0].value("mm"), "pa&ss");
    EXPECT_EQ(calls[0].value("key"), client.key());
    // Every byte of the keyword's UTF-8 form escaped, letters and digits included.
    EXPECT_EQ(calls[1].query, "xm=query_list&zh=&gjc=%E6%B7%98%E9%87%91%20%61%31&xs=");
}

TEST_F(ProjectRequestsTest, FavouritesListingSendsTheAccountAndTheKeyword)
{
    FavouriteSet favourites;
    favourites.load("|1005|");
    const std::vector<ProjectRow> rows = listFavourites(client, gbk("游戏&x"), favourites);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (ProjectRow{"1005", "GameHub", "0.8", gbk("收验证码"), "YES", ""}));
    const PlatformCall call = platform.calls().front();
    EXPECT_EQ(call.names(), (std::vector<std::string>{"xm", "zh", "gjc", "xs"}));
    EXPECT_EQ(call.value("zh"), gbk("用户01"));
    EXPECT_EQ(call.value("gjc"), gbk("游戏&x"));
    EXPECT_EQ(call.value("xs"), "yes");
}

TEST_F(ProjectRequestsTest, AddAndRemoveSendTheProjectAndUpdateTheSetOnSuccess)
{
    FavouriteSet favourites;
    EXPECT_TRUE(changeFavourite(client, favourites, "1001", true).succeeded());
    EXPECT_TRUE(favourites.contains("1001"));

    favouriteAnswer = "0";
    const Outcome failed = changeFavourite(client, favourites, "1001", false);
    EXPECT_FALSE(failed.succeeded());
    EXPECT_TRUE(favourites.contains("1001"));

    favouriteAnswer = "1";
    EXPECT_TRUE(changeFavourite(client, favourites, "1001", false).succeeded());
    EXPECT_FALSE(favourites.contains("1001"));

    const std::vector<PlatformCall> calls = platform.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].family, "form");
    EXPECT_EQ(calls[0].name, "?u=sc_shop");
    EXPECT_EQ(calls[0].names(), (std::vector<std::string>{"zh", "mm", "xmid", "key"}));
    EXPECT_EQ(calls[0].value("xmid"), "1001");
    EXPECT_EQ(calls[0].value("mm"), "pa&ss");
    EXPECT_EQ(calls[2].name, "?u=qx_shop");
}

TEST_F(ProjectRequestsTest, EmptyProjectIdFailsWithoutSending)
{
    FavouriteSet favourites;
    const Outcome outcome = changeFavourite(client, favourites, "", true);
    EXPECT_EQ(outcome, Outcome::refused({gbk("请输入项目iD！")}));
    EXPECT_FALSE(removeFavourite(client, "").succeeded());
    EXPECT_TRUE(platform.calls().empty());
}

TEST_F(ProjectRequestsTest, FavouriteChoicesRequestIsSealed)
{
    const std::string answer = requestFavouriteChoices(client);
    EXPECT_EQ(answer.substr(0, 6), "[1001]");
    const PlatformCall call = platform.calls().front();
    EXPECT_EQ(call.query.substr(0, 5), "u=sc&");
    EXPECT_EQ(call.names(), (std::vector<std::string>{"u", "zh", "mm", "key"}));
}

TEST(Catalogue, ALineWhoseIdIsNoNumberIsNoProject)
{
    FavouriteSet favourites;
    const std::string answer =
        gbk("((((((((<html>|a|b|c|d<br>|空|0.5|收验证码|x<br>14|淘金商城|0.5|收验证码|说明");
    const std::vector<ProjectRow> rows = parseCatalogue(answer, favourites);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, "14");
}

} // namespace
} // namespace orvane
