#include "store/BrokenFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace orvane {
namespace {

class BrokenFileTest : public testing::Test {
protected:
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    test::TempFolder folder;
    std::filesystem::path file = folder / "Ke.data";
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
};

TEST_F(BrokenFileTest, MovesFileAndJournalUnderOneTimestampedName)
{
    test::writeBytes(file, "broken");
    test::writeBytes(folder / "Ke.data-journal", "journal");
    ASSERT_TRUE(setAsideBrokenFile(file, now));

    const std::vector<std::string> moved = names();
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_TRUE(std::regex_match(moved[0], std::regex(R"(Ke\.data\.broken-\d{8}-\d{6})"))) << moved[0];
    EXPECT_EQ(moved[1], moved[0] + "-journal");
    EXPECT_EQ(test::readBytes(folder / moved[0]), "broken");
    EXPECT_EQ(test::readBytes(folder / moved[1]), "journal");
}

TEST_F(BrokenFileTest, SecondFileOfTheSameSecondGetsANumber)
{
    test::writeBytes(file, "first");
    ASSERT_TRUE(setAsideBrokenFile(file, now));
    test::writeBytes(file, "second");
    ASSERT_TRUE(setAsideBrokenFile(file, now));

    const std::vector<std::string> moved = names();
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[1], moved[0] + "-2");
    EXPECT_EQ(test::readBytes(folder / moved[0]), "first");
    EXPECT_EQ(test::readBytes(folder / moved[1]), "second");
}

TEST_F(BrokenFileTest, JournalWithoutItsFileIsMovedToo)
{
    test::writeBytes(folder / "Ke.data-journal", "stale");
    ASSERT_TRUE(setAsideBrokenFile(file, now));
    const std::vector<std::string> moved = names();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(std::regex_match(moved[0], std::regex(R"(Ke\.data\.broken-\d{8}-\d{6}-journal)")))
        << moved[0];
}

TEST_F(BrokenFileTest, NothingThereIsNothingToDo)
{
    EXPECT_TRUE(setAsideBrokenFile(file, now));
    EXPECT_TRUE(names().empty());
}

} // namespace
} // namespace orvane
