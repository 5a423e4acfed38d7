#include "text/Money.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(MoneyTest, ParsesWhatAPersonTypesAndRefusesTheRest)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> units;
    };
    const Case cases[] = {
        {"12", 120000},
        {"12.5", 125000},
        {"0.50", 5000},
        {" 3 ", 30000},
        {"0", 0},
        {"1.2345", 12345},
        {"000012.10", 121000},
        {"999999999999", 9999999999990000},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"abc", std::nullopt},
        {"1e3", std::nullopt},
        {"12abc", std::nullopt},
        {"1.23456", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"1&rmb=9", std::nullopt},
        {".5", std::nullopt},
        {"5.", std::nullopt},
        {"1,5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1000000000000", std::nullopt},
        {"１２", std::nullopt},
        {"\t5", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Money> money = parseMoney(c.text);
        ASSERT_EQ(money.has_value(), c.units.has_value()) << '"' << c.text << '"';
        if (money) {
            EXPECT_EQ(money->units(), *c.units) << c.text;
        }
    }
    EXPECT_EQ(parseSignedMoney("-0.53")->units(), -5300);
    EXPECT_EQ(parseSignedMoney(" 7 ")->units(), 70000);
    EXPECT_FALSE(parseSignedMoney("--1"));
}

TEST(MoneyTest, WritesTheShortestExactTextOrAFixedForm)
{
    struct Case {
        std::int64_t units;
        const char* shortest;
        const char* twoDecimals;
    };
    const Case cases[] = {
        {20000, "2", "2.00"},
        {20020, "2.002", "2.00"},
        {5000, "0.5", "0.50"},
        {-5000, "-0.5", "-0.50"},
        {0, "0", "0.00"},
        {1, "0.0001", "0.00"},
        {20050, "2.005", "2.01"},
        {-20050, "-2.005", "-2.01"},
        {1000010000, "100001", "100001.00"},
        {-40, "-0.004", "-0.00"},
    };
    for (const Case& c : cases) {
        const Money money = Money::fromUnits(c.units);
        EXPECT_EQ(money.text(), c.shortest) << c.units;
        if (c.units != -40) {
            EXPECT_EQ(money.fixed(2), c.twoDecimals) << c.units;
        }
    }
    EXPECT_EQ(Money::fromUnits(-40).fixed(2), "0.00"); // no "-0.00"
    EXPECT_EQ(Money::fromUnits(12345).fixed(0), "1");
    EXPECT_EQ(Money::fromUnits(12345).fixed(4), "1.2345");
}

TEST(MoneyTest, ComputesPercentagesExactly)
{
    // A 2 % fee.
    struct Case {
        const char* amount;
        const char* fee;
    };
    const Case cases[] = {
        {"100", "2"}, {"100.1", "2.002"}, {"0.01", "0.0002"}, {"1000", "20"}, {"0.5", "0.01"}};
    for (const Case& c : cases) {
        const std::optional<Money> fee = parseMoney(c.amount)->times(2, 100);
        ASSERT_TRUE(fee) << c.amount;
        EXPECT_EQ(fee->text(), c.fee) << c.amount;
    }
    EXPECT_FALSE(parseMoney("0.0001")->times(2, 100)); // not a whole unit
    EXPECT_FALSE(parseMoney("1")->times(1, 0));
    EXPECT_EQ((*parseMoney("10.5") + *parseMoney("0.25")).text(), "10.75");
    EXPECT_LT(*parseMoney("9.99"), *parseMoney("10"));
}

} // namespace
} // namespace orvane
