// Figures of the statistics window and the CSV export, from a small journal file prepared here.
#include "receive/JournalStatistics.h"

#include "support/JournalClock.h"
#include "support/ScriptedPlatform.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::gbk;

constexpr std::int64_t kToday = 1'765'641'600; // 2025-12-13 16:00:00 UTC, midnight at UTC+8
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kChina = 8 * 3600;

class JournalStatisticsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Project 1001: five numbers, three codes after 30 s, 90 s and 600 s; one timed out, one
        // released. Project 1005: one blacklisted, one still waiting, obtained yesterday.
        received("1001", "13900000001", kToday + 100, 30, "583920");
        received("1001", "13900000002", kToday + 200, 600, "4711");
        ended("1001", "13900000003", kToday + 300, JournalState::TimedOut);
        received("1001", "13900000004", kToday - 2 * kDay, 90, "K7M2Q9");
        ended("1001", "13900000005", kToday + 400, JournalState::Released);
        ended("1005", "13900000006", kToday - kDay, JournalState::Blacklisted);
        journal.add("1005", "GameHub", "13900000007", kToday - kDay + 5);
    }

    void received(const char* project, const char* phone, std::int64_t at, std::int64_t after,
                  const char* code)
    {
        journal.setReceived(*journal.add(project, gbk("淘金商城"), phone, at), code, at + after);
    }
    void ended(const char* project, const char* phone, std::int64_t at, JournalState state)
    {
        journal.setEnded(
            *journal.add(project, project == std::string("1001") ? gbk("淘金商城") : "GameHub", phone, at),
            state);
    }

    test::TempFolder folder;
    NumberJournal journal{folder.path().string(), support::fixedJournalSeconds};
};

TEST_F(JournalStatisticsTest, PerProjectCountsRateAndTimesFromNumberToCode)
{
    const std::vector<ProjectFigures> figures = projectFigures(journal.entries());
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0].projectId, "1001");
    EXPECT_EQ(figures[0].projectName, gbk("淘金商城"));
    EXPECT_EQ(figures[0].obtained, 5);
    EXPECT_EQ(figures[0].received, 3);
    EXPECT_EQ(figures[0].medianSeconds, 90);
    EXPECT_EQ(figures[0].p90Seconds, 600);
    EXPECT_EQ(successRateText(figures[0].received, figures[0].obtained), "60.0%");
    EXPECT_EQ(figures[1].projectId, "1005");
    EXPECT_EQ(figures[1].obtained, 2);
    EXPECT_EQ(figures[1].received, 0);
    EXPECT_EQ(figures[1].medianSeconds, std::nullopt);
}

TEST_F(JournalStatisticsTest, DaysCountTheNumbersObtainedOnThem)
{
    const std::vector<DayFigures> days = dailyFigures(journal.entries(), kToday, 3);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].dayStart, kToday - 2 * kDay);
    EXPECT_EQ((std::pair{days[0].obtained, days[0].received}), (std::pair{1, 1}));
    EXPECT_EQ((std::pair{days[1].obtained, days[1].received}), (std::pair{2, 0}));
    EXPECT_EQ((std::pair{days[2].obtained, days[2].received}), (std::pair{4, 2}));
    // Only today: the older numbers are outside.
    EXPECT_EQ(dailyFigures(journal.entries(), kToday, 1).front().obtained, 4);
    EXPECT_TRUE(dailyFigures(journal.entries(), kToday, 0).empty());
}

TEST(JournalFigures, RatesDurationsAndRanks)
{
    const std::vector<std::tuple<int, int, const char*>> rates = {
        {2, 3, "66.7%"},  {1, 3, "33.3%"}, {1, 8, "12.5%"},   {0, 4, "0.0%"},
        {5, 5, "100.0%"}, {0, 0, "-"},     {1, 2000, "0.1%"}, {1, 2001, "0.0%"},
    };
    for (const auto& [received, obtained, text] : rates) {
        EXPECT_EQ(successRateText(received, obtained), text) << received << "/" << obtained;
    }
    EXPECT_EQ(durationText(45), gbk("45秒"));
    EXPECT_EQ(durationText(65), gbk("1分05秒"));
    EXPECT_EQ(durationText(3600), gbk("60分00秒"));
    EXPECT_EQ(durationText(std::nullopt), "-");
    EXPECT_EQ(nearestRank({5}, 90), 5);
    EXPECT_EQ(nearestRank({4, 1, 3, 2}, 50), 2);
    EXPECT_EQ(nearestRank({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 90), 9);
    EXPECT_EQ(nearestRank({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 90), 10);
    EXPECT_EQ(nearestRank({}, 50), std::nullopt);
}

TEST_F(JournalStatisticsTest, CsvBytes)
{
    journal.add("1009", "=HYPERLINK(\"x\"),\"a\"", "13900000008", 0);
    const std::string csv = journalCsv(journal.entries(), kChina);
    const std::string expected =
        gbk("项目ID,项目名称,手机号,状态,获取时间,验证码,收到时间\r\n"
            "1001,淘金商城,13900000001,成功,2025-12-14 00:01:40,583920,2025-12-14 00:02:10\r\n"
            "1001,淘金商城,13900000002,成功,2025-12-14 00:03:20,4711,2025-12-14 00:13:20\r\n"
            "1001,淘金商城,13900000003,超时释放,2025-12-14 00:05:00,,\r\n"
            "1001,淘金商城,13900000004,成功,2025-12-12 00:00:00,K7M2Q9,2025-12-12 00:01:30\r\n"
            "1001,淘金商城,13900000005,已释放,2025-12-14 00:06:40,,\r\n"
            "1005,GameHub,13900000006,已加黑,2025-12-13 00:00:00,,\r\n"
            "1005,GameHub,13900000007,等待中,2025-12-13 00:00:05,,\r\n"
            "1009,\"'=HYPERLINK(\"\"x\"\"),\"\"a\"\"\",13900000008,等待中,1970-01-01 08:00:00,,\r\n");
    EXPECT_EQ(csv, expected);
}

} // namespace
} // namespace orvane
