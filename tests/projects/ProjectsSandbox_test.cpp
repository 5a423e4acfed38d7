// The project catalogue and the favourites end to end against the running sandbox.
#include "projects/ProjectChoices.h"
#include "projects/ProjectRequests.h"
#include "protocol/ProjectChoice.h"
#include "support/SandboxProcess.h"
#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::gbk;

class ProjectsSandboxTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sandbox.started()) << sandbox.error(); }

    std::vector<std::string> idsOf(const std::vector<ProjectRow>& rows) const
    {
        std::vector<std::string> ids;
        ids.reserve(rows.size());
        for (const ProjectRow& row : rows) {
            ids.push_back(row.id);
        }
        return ids;
    }

    support::SandboxProcess sandbox;
    PlatformClient client = sandbox.client("demo01", "demo123456");
    FavouriteSet favourites;
};

TEST_F(ProjectsSandboxTest, CatalogueSearchMarksTheFavourites)
{
    const std::vector<ProjectRow> rows = searchCatalogue(client, gbk("淘金"), favourites).value.value();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (ProjectRow{"1001", gbk("淘金商城"), "0.50", gbk("收验证码"), "YES",
                                   gbk("电商平台注册与登录")}));
    EXPECT_EQ(favourites.ids(), (std::vector<std::string>{"1001", "1002", "1005", "1006", "2001"}));

    const std::vector<ProjectRow> byId = searchCatalogue(client, "100", favourites).value.value();
    EXPECT_EQ(idsOf(byId).size(), 9u); // 1001 to 1009
    EXPECT_EQ(byId[2].favourite, "NO");

    // The box lists the receive-type favourites of the result.
    const ChoiceItems choices = rebuildChoices(byId, "");
    ASSERT_EQ(choices.items.size(), 5u);
    EXPECT_EQ(choices.items[0], gbk("您共收藏了（4)个项目"));
    EXPECT_EQ(projectIdOf(choices.items[1]), "1001");
}

TEST_F(ProjectsSandboxTest, FavouritesListingAndChoicesComeFromTheAccount)
{
    favourites.load(requestFavouriteIds(client));
    EXPECT_EQ(idsOf(listFavourites(client, "", favourites)),
              (std::vector<std::string>{"1001", "1002", "1005", "1006", "2001"}));
    EXPECT_EQ(idsOf(listFavourites(client, "Game", favourites)), std::vector<std::string>{"1005"});

    const ChoiceItems choices = reloadFavouriteChoices(client).value();
    ASSERT_EQ(choices.items.size(), 5u);
    EXPECT_EQ(choices.items[0], gbk("您共收藏了（4)个项目"));
    EXPECT_EQ(projectIdOf(choices.items[1]), "1006"); // reverse answer order
    EXPECT_EQ(projectIdOf(choices.items[4]), "1001");
}

TEST_F(ProjectsSandboxTest, AddingAndRemovingAFavouriteShowsInTheNextSearch)
{
    ASSERT_TRUE(changeFavourite(client, favourites, "1003", true).succeeded());
    const Outcome twice = changeFavourite(client, favourites, "1003", true);
    EXPECT_EQ(twice, Outcome::refused({gbk("已经存在了，无需再次收藏！")}));
    EXPECT_EQ(searchCatalogue(client, "1003", favourites).value->front().favourite, "YES");

    ASSERT_TRUE(changeFavourite(client, favourites, "1002", false).succeeded());
    EXPECT_FALSE(favourites.contains("1002"));
    EXPECT_TRUE(favourites.contains("1001"));
    EXPECT_EQ(searchCatalogue(client, "1002", favourites).value->front().favourite, "NO");
    EXPECT_EQ(searchCatalogue(client, "1001", favourites).value->front().favourite, "YES");
}

TEST_F(ProjectsSandboxTest, WrongPasswordLoadsNoFavourites)
{
    const PlatformClient stranger = sandbox.client("demo01", "wrong");
    favourites.load("|1|");
    const std::vector<ProjectRow> rows = searchCatalogue(stranger, "1001", favourites).value.value();
    EXPECT_TRUE(favourites.ids().empty());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].favourite, "NO");
    EXPECT_FALSE(addFavourite(stranger, "1003").succeeded());
}

} // namespace
} // namespace orvane
