// The receive tab's project box: its items, its header and the project id read from an item.
#include "projects/ProjectChoices.h"

#include "protocol/ProjectChoice.h"
#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::gbk;

TEST(ProjectChoice, TextAndIdGoBothWays)
{
    EXPECT_EQ(projectChoiceText("123", "SomeApp", "0.5"), "[123]SomeApp(0.5)");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[123]SomeApp(0.5)", "123"},
        {gbk("[1001]淘金商城(0.5)"), "1001"},
        {gbk("您共收藏了（3)个项目"), ""},
        {"[12", ""},
        {"]1[2]", "2"},
        {"[]x", ""},
        {"a[1]b[2]", "1"},
        // "\x81[" and "\x81]" are double-byte characters, not brackets.
        {"\x81[[77]\x81]", "77"},
        {"[\x81]8]", "\x81]8"},
    };
    for (const auto& [text, id] : cases) {
        EXPECT_EQ(projectIdOf(text), id) << text;
    }
}

TEST(ProjectChoice, HeadersReadExactly)
{
    EXPECT_EQ(favouritesHeader(3), gbk("您共收藏了（3)个项目"));
    EXPECT_EQ(searchHeader(0), gbk("找到相关项目（0)个"));
}

std::vector<ProjectRow> listedProjects()
{
    const std::string receive = gbk("收验证码");
    return {
        {"1001", gbk("淘金商城"), "0.5", receive, "YES", ""},
        {"1012", gbk("邮箱助手"), "0.3", receive, "NO", ""},
        {"2012", gbk("群发12"), "0.05", gbk("发短信"), "YES", ""},
        {"1005", gbk("GameHub 12"), "0.8", receive, "YES", ""},
    };
}

TEST(ChoiceRebuild, KeywordListsMatchingReceiveProjects)
{
    const ChoiceItems choices = rebuildChoices(listedProjects(), "12");
    EXPECT_EQ(choices.items, (std::vector<std::string>{gbk("找到相关项目（2)个"), gbk("[1012]邮箱助手(0.3)"),
                                                       gbk("[1005]GameHub 12(0.8)")}));
    EXPECT_EQ(choices.selected, 0u);
    EXPECT_EQ(projectIdOf(choices.items[choices.selected]), "");

    EXPECT_EQ(rebuildChoices(listedProjects(), "gamehub").items,
              std::vector<std::string>{gbk("找到相关项目（0)个")});
}

TEST(ChoiceRebuild, WithoutKeywordListsReceiveFavourites)
{
    const ChoiceItems choices = rebuildChoices(listedProjects(), "");
    EXPECT_EQ(choices.items,
              (std::vector<std::string>{gbk("您共收藏了（2)个项目"), gbk("[1001]淘金商城(0.5)"),
                                        gbk("[1005]GameHub 12(0.8)")}));
    EXPECT_EQ(rebuildChoices({}, "").items, std::vector<std::string>{gbk("您共收藏了（0)个项目")});
}

TEST(ChoiceReload, ListsReceiveChoicesInReverseAnswerOrder)
{
    const std::string answer = gbk("[1001]淘金商城(0.5)|收验证码<br>[2001]群发(0.05)|发短信<br>"
                                   "[1009]三个|收验证码|x<br>((((((((<html>|收验证码<br>"
                                   "[1005]GameHub(0.8)|收验证码<br>");
    const ChoiceItems choices = parseFavouriteChoices(answer);
    EXPECT_EQ(choices.items, (std::vector<std::string>{gbk("您共收藏了（2)个项目"), "[1005]GameHub(0.8)",
                                                       gbk("[1001]淘金商城(0.5)")}));
    EXPECT_EQ(parseFavouriteChoices("").items, std::vector<std::string>{gbk("您共收藏了（0)个项目")});
}

TEST(ChoiceReload, ComesFromTheFavouriteChoicesRequest)
{
    test::ScriptedPlatform platform([](const test::PlatformCall& call) -> std::string {
        return call.name == "sc" ? "[1001]淘金商城(0.5)|收验证码<br>[1003]快聊(0.4)|收验证码" : "";
    });
    const ChoiceItems choices = reloadFavouriteChoices(platform.client()).value();
    EXPECT_EQ(choices.items, (std::vector<std::string>{gbk("您共收藏了（2)个项目"), gbk("[1003]快聊(0.4)"),
                                                       gbk("[1001]淘金商城(0.5)")}));
}

TEST(ProjectMenu, EntriesFollowTheRowsFavouriteMark)
{
    const ProjectMenu favourite = projectMenuFor({"1", "name", "0.5", "", "YES", ""});
    EXPECT_TRUE(favourite.shown);
    EXPECT_FALSE(favourite.addVisible);
    EXPECT_TRUE(favourite.removeVisible);
    const ProjectMenu other = projectMenuFor({"1", "name", "0.5", "", "NO", ""});
    EXPECT_TRUE(other.addVisible);
    EXPECT_FALSE(other.removeVisible);
    EXPECT_FALSE(projectMenuFor({"1", "", "0.5", "", "YES", ""}).shown);
}

} // namespace
} // namespace orvane
