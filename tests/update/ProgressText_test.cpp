#include "update/ProgressText.h"

#include "text/Text.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(ProgressTextTest, PercentIsRoundedAndZeroUntilTheTotalIsKnown)
{
    struct Case {
        std::int64_t received, total;
        int percent;
    };
    // Halves round up: 1 of 200 is 0.5 and gives 1, while 1 of 201 falls just short and gives 0.
    // More received than the total stays at 100.
    const Case cases[] = {
        {500, 0, 0}, {0, 1000, 0},     {1, 3, 33},        {2, 3, 67},        {1, 200, 1},
        {1, 201, 0}, {999, 1000, 100}, {1000, 1000, 100}, {5000, 1000, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(progressPercent(c.received, c.total), c.percent) << c.received << '/' << c.total;
    }
}

TEST(ProgressTextTest, SpeedShowsTheFirstFourCharactersOfKibPerSecond)
{
    struct Case {
        std::int64_t bytesPerSecond;
        std::string shown; // before the unit
    };
    // Digits are cut, not rounded: 123456 / 1024 is 120.56, and its first four characters are
    // "120.", point included.
    const Case cases[] = {
        {0, "0"},         {512, "0.5"},       {1024, "1"}, {1536, "1.5"},
        {123456, "120."}, {10240000, "1000"}, {1, "0.00"}, {-5, "0"},
    };
    const std::string unit = utf8ToGbk("kb/秒");
    for (const Case& c : cases) {
        EXPECT_EQ(speedText(c.bytesPerSecond), c.shown + unit) << c.bytesPerSecond;
    }
}

} // namespace
} // namespace orvane
