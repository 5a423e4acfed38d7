// Numbers typed into edit boxes or stored in the settings file, read as 32-bit integers.
#include "text/IntegerText.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace orvane {
namespace {

TEST(IntegerText, ReadsLeadingDigitsAndSaturatesAtTheLimitsOfInt)
{
    struct Case {
        std::string text;
        int value;
    };
    const std::vector<Case> cases = {
        {"15", 15},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"12abc", 12},
        {" \t-7", -7},
        {"+8", 8},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483647", -2147483647},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999", INT_MAX},
        {"-99999999999999999999999", INT_MIN},
        {"-000000000000000000000012", -12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readInteger(c.text), c.value) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace orvane
