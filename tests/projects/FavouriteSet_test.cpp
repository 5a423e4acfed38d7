// The favourite ids: what an answer holds and how adding and removing change it.
#include "projects/FavouriteSet.h"

#include <gtest/gtest.h>

#include <thread>

namespace orvane {
namespace {

TEST(FavouriteSet, IdsAreThePiecesBetweenTwoBars)
{
    struct Case {
        std::string answer;
        std::set<std::string> ids;
    };
    const std::vector<Case> cases = {
        {"|12|2|", {"12", "2"}},
        {"|12|", {"12"}},
        {"x|12|y", {"12"}},
        {"12|2", {}},
        {"|", {}},
        {"", {}},
        {"|12||2|", {"12", "", "2"}},
        {"|1001|1001|", {"1001"}},
        // A bar inside a double-byte character frames nothing.
        {"|\x81|7|", {"\x81|7"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FavouriteSet::parseIds(c.answer), c.ids) << c.answer;
    }
}

TEST(FavouriteSet, RemovingOneIdKeepsTheOthers)
{
    FavouriteSet favourites;
    favourites.load("|12|2|");
    favourites.remove("2");
    EXPECT_TRUE(favourites.contains("12"));
    EXPECT_FALSE(favourites.contains("2"));
    favourites.add("7");
    EXPECT_EQ(favourites.ids(), (std::vector<std::string>{"12", "7"}));
    favourites.load("");
    EXPECT_TRUE(favourites.ids().empty());
}

TEST(FavouriteSet, WorkersAndTheWindowShareIt)
{
    FavouriteSet favourites;
    std::thread writer([&] {
        for (int i = 0; i < 500; ++i) {
            favourites.add(std::to_string(i));
            favourites.load("|1|2|3|");
        }
    });
    for (int i = 0; i < 500; ++i) {
        favourites.contains("2");
        favourites.ids();
        favourites.remove("3");
    }
    writer.join();
    EXPECT_TRUE(favourites.contains("1"));
}

} // namespace
} // namespace orvane
