// The operator and region choices and the built-in region table.
#include "receive/AcquisitionChoices.h"

#include "receive/RegionTable.h"
#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::gbk;

std::size_t cityCount()
{
    std::size_t count = 0;
    for (const Province& province : regionTable()) {
        count += province.cities.size();
    }
    return count;
}

std::vector<std::string> provincesHolding(const std::string& city)
{
    std::vector<std::string> found;
    for (const Province& province : regionTable()) {
        for (const std::string& name : province.cities) {
            if (name == city) {
                found.push_back(province.name);
            }
        }
    }
    return found;
}

TEST(RegionTable, HoldsEveryProvinceAndCityInOrder)
{
    const std::vector<Province>& table = regionTable();
    ASSERT_EQ(table.size(), 34u);
    EXPECT_EQ(cityCount(), 462u);

    EXPECT_EQ(table.front().name, gbk("北京"));
    EXPECT_EQ(table.front().cities.size(), 18u);
    EXPECT_EQ(table.front().cities.front(), gbk("朝阳"));
    EXPECT_EQ(table.front().cities.back(), gbk("门头沟"));
    EXPECT_EQ(table.back().name, gbk("宁夏"));
    EXPECT_EQ(table.back().cities,
              (std::vector<std::string>{gbk("银川"), gbk("吴忠"), gbk("中卫"), gbk("石嘴山"), gbk("固原")}));
    EXPECT_EQ(table[1].name, gbk("广东"));
    EXPECT_EQ(table[11].name, gbk("重庆"));
    EXPECT_EQ(table[11].cities.size(), 40u);
    EXPECT_EQ(table[25].name, gbk("内蒙"));
    EXPECT_EQ(table[25].cities.back(), gbk("阿拉善盟"));
    EXPECT_EQ(table[33].name, gbk("宁夏"));
}

TEST(RegionTable, KeepsDuplicatesAndShortenedNames)
{
    EXPECT_EQ(provincesHolding(gbk("朝阳")), (std::vector<std::string>{gbk("北京"), gbk("辽宁")}));
    EXPECT_EQ(provincesHolding(gbk("河北")), (std::vector<std::string>{gbk("河北"), gbk("天津")}));
    EXPECT_EQ(provincesHolding(gbk("浦东新")), std::vector<std::string>{gbk("上海")});
    EXPECT_EQ(provincesHolding(gbk("丽江地")), std::vector<std::string>{gbk("云南")});
    EXPECT_EQ(provincesHolding(gbk("忠")), std::vector<std::string>{gbk("重庆")});
    EXPECT_EQ(provincesHolding(gbk("香港")), std::vector<std::string>{gbk("香港")});
    EXPECT_TRUE(provincesHolding(gbk("浦东新区")).empty());
}

TEST(RegionChoices, ItemsStartWithTheSelectPlaceholder)
{
    const std::vector<std::string> provinces = regionItems(RegionLevel::Province);
    ASSERT_EQ(provinces.size(), 35u);
    EXPECT_EQ(provinces.front(), gbk("<选择区域>"));
    EXPECT_EQ(provinces[1], gbk("北京"));
    EXPECT_EQ(provinces.back(), gbk("宁夏"));

    const std::vector<std::string> cities = regionItems(RegionLevel::City);
    ASSERT_EQ(cities.size(), 463u);
    EXPECT_EQ(cities.front(), gbk("<选择区域>"));
    EXPECT_EQ(cities[1], gbk("朝阳"));
    EXPECT_EQ(cities[19], gbk("东莞")); // the first city of the second province
    EXPECT_EQ(cities.back(), gbk("固原"));
    EXPECT_EQ(std::count(cities.begin(), cities.end(), gbk("朝阳")), 2);
}

TEST(RegionChoices, SearchFindsTheFirstEqualItemOrSaysWhatIsMissing)
{
    const std::vector<std::string> cities = regionItems(RegionLevel::City);
    const RegionSearch found = searchRegion(cities, gbk("朝阳"), gbk("按市筛选"));
    EXPECT_EQ(found.index, std::optional<std::size_t>(1));
    EXPECT_TRUE(found.message.empty());

    const RegionSearch missingCity = searchRegion(cities, gbk("朝"), gbk("按市筛选"));
    EXPECT_FALSE(missingCity.index.has_value());
    EXPECT_EQ(missingCity.message, gbk("没有找到：朝，的市区~！"));

    const std::vector<std::string> provinces = regionItems(RegionLevel::Province);
    EXPECT_EQ(searchRegion(provinces, gbk("宁夏"), gbk("按省筛选")).index, std::optional<std::size_t>(34));
    EXPECT_EQ(searchRegion(provinces, gbk("深圳"), gbk("按省筛选")).message,
              gbk("没有找到：深圳，的省份~！"));
    EXPECT_EQ(searchRegion({}, "", "").message, gbk("没有找到：，的省份~！"));
}

TEST(RegionChoices, ModeAndLevelBoxes)
{
    EXPECT_EQ(regionModeItems(),
              (std::vector<std::string>{gbk("不限地区"), gbk("包含地区"), gbk("不含地区")}));
    EXPECT_EQ(regionLevelItems(), (std::vector<std::string>{gbk("按省筛选"), gbk("按市筛选")}));
    EXPECT_FALSE(regionControlsVisible(gbk("不限地区")));
    EXPECT_TRUE(regionControlsVisible(gbk("包含地区")));
    EXPECT_TRUE(regionControlsVisible(gbk("不含地区")));
    EXPECT_EQ(regionLevelOf(gbk("按省筛选")), std::optional<RegionLevel>(RegionLevel::Province));
    EXPECT_EQ(regionLevelOf(gbk("按市筛选")), std::optional<RegionLevel>(RegionLevel::City));
    EXPECT_FALSE(regionLevelOf("").has_value());
}

TEST(RegionChoices, FilterValuesFollowModeAndLevel)
{
    struct Case {
        const char* mode;
        const char* level;
        std::string matching, levelValue;
    };
    const std::vector<Case> cases = {
        {"不限地区", "按省筛选", "", "p"},
        {"包含地区", "按省筛选", "include", "p"},
        {"不含地区", "按市筛选", "exclude", "c"},
        {"包含地区", "", "include", ""},
    };
    for (const Case& c : cases) {
        const RegionFilter filter = regionFilter(gbk(c.mode), gbk(c.level), gbk("深圳"));
        EXPECT_EQ(filter.matching, c.matching) << c.mode;
        EXPECT_EQ(filter.level, c.levelValue) << c.level;
        EXPECT_EQ(filter.location, gbk("深圳"));
    }
}

TEST(OperatorChoices, EachTextSendsItsValues)
{
    struct Case {
        const char* text;
        std::string phoneType;
        const char* label;
        std::string vno;
    };
    const std::vector<Case> cases = {
        {"不限运营商", "", "", ""},
        {"中国移动", "CMCC", "[移动]", ""},
        {"中国联通", "UNICOM", "[联通]", ""},
        {"中国电信", "TELECOM", "[电信]", ""},
        {"指定虚拟运营商", "", "", "1"},
        {"不含虚拟运营商", "", "", "0"},
        {"其他", "", "", ""},
    };
    for (const Case& c : cases) {
        const OperatorChoice choice = operatorChoice(gbk(c.text));
        EXPECT_EQ(choice.phoneType, c.phoneType) << c.text;
        EXPECT_EQ(choice.label, gbk(c.label)) << c.text;
        EXPECT_EQ(choice.vno, c.vno) << c.text;
    }
    EXPECT_EQ(operatorItems().size(), 6u);
    EXPECT_EQ(operatorItems().front(), gbk("不限运营商"));
}

} // namespace
} // namespace orvane
