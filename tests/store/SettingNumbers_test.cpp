// The numbers the settings page accepts, and what a stored number outside them reads as.
#include "store/SettingNumbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvane {
namespace {

TEST(SettingNumbers, OnlyWholeNumbersInTheirRangeAreTaken)
{
    struct Case {
        SettingNumber number;
        std::string text;
        std::optional<int> value;
    };
    const std::vector<Case> cases{
        {SettingNumber::PollInterval, "8", 8},
        {SettingNumber::PollInterval, " 12 ", 12},
        {SettingNumber::PollInterval, "1", 1},
        {SettingNumber::PollInterval, "3600", 3600},
        {SettingNumber::PollInterval, "3601", std::nullopt},
        {SettingNumber::PollInterval, "0", std::nullopt},
        {SettingNumber::PollInterval, "abc", std::nullopt},
        {SettingNumber::PollInterval, "", std::nullopt},
        {SettingNumber::PollInterval, "-5", std::nullopt},
        {SettingNumber::PollInterval, "+5", std::nullopt},
        {SettingNumber::PollInterval, "8.5", std::nullopt},
        {SettingNumber::PollInterval, "8s", std::nullopt},
        {SettingNumber::PollInterval, "99999999999999999999", std::nullopt},
        {SettingNumber::Timeout, "1440", 1440},
        {SettingNumber::Timeout, "1441", std::nullopt},
        {SettingNumber::Refresh, "15", 15},
        {SettingNumber::Refresh, "0", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readSettingNumber(c.number, c.text), c.value) << c.text;
    }
}

TEST(SettingNumbers, StoredNumberOutsideItsRangeReadsAsANewFilesValue)
{
    EXPECT_EQ(usableSettingNumber(SettingNumber::PollInterval, 0), 8);
    EXPECT_EQ(usableSettingNumber(SettingNumber::PollInterval, 5), 5);
    EXPECT_EQ(usableSettingNumber(SettingNumber::Timeout, -3), 10);
    EXPECT_EQ(usableSettingNumber(SettingNumber::Refresh, 100000), 15);
}

TEST(SettingNumbers, CodeLengthsAreUsedOnlyAsAPairInOrder)
{
    struct Case {
        int storedMin, storedMax;
        std::pair<int, int> used;
    };
    const std::vector<Case> cases = {
        {4, 9, {4, 9}}, {6, 6, {6, 6}},  {1, 20, {1, 20}}, {12, 9, {4, 9}},
        {0, 9, {4, 9}}, {4, 21, {4, 9}}, {0, 0, {4, 9}},   {-3, 5, {4, 9}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(usableCodeLengths(c.storedMin, c.storedMax), c.used) << c.storedMin << "-" << c.storedMax;
    }
    EXPECT_EQ(readSettingNumber(SettingNumber::CodeMin, "20"), 20);
    EXPECT_EQ(readSettingNumber(SettingNumber::CodeMax, "21"), std::nullopt);
    EXPECT_EQ(readSettingNumber(SettingNumber::CodeMin, "0"), std::nullopt);
}

} // namespace
} // namespace orvane
