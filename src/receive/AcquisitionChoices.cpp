#include "receive/AcquisitionChoices.h"

#include "receive/RegionTable.h"
#include "text/Text.h"

namespace orvane {

namespace {

std::vector<std::string> gbkItems(std::initializer_list<const char*> utf8Items)
{
    std::vector<std::string> items;
    for (const char* item : utf8Items) {
        items.push_back(utf8ToGbk(item));
    }
    return items;
}

const std::string& cityLevelText()
{
    return regionLevelItems()[1];
}

} // namespace

const std::vector<std::string>& operatorItems()
{
    static const std::vector<std::string> items =
        gbkItems({"不限运营商", "中国电信", "中国移动", "中国联通", "指定虚拟运营商", "不含虚拟运营商"});
    return items;
}

const std::vector<std::string>& regionModeItems()
{
    static const std::vector<std::string> items = gbkItems({"不限地区", "包含地区", "不含地区"});
    return items;
}

const std::vector<std::string>& regionLevelItems()
{
    static const std::vector<std::string> items = gbkItems({"按省筛选", "按市筛选"});
    return items;
}

OperatorChoice operatorChoice(std::string_view operatorText)
{
    const std::vector<std::string>& items = operatorItems();
    if (operatorText == items[1]) {
        return {"TELECOM", utf8ToGbk("[电信]"), ""};
    }
    if (operatorText == items[2]) {
        return {"CMCC", utf8ToGbk("[移动]"), ""};
    }
    if (operatorText == items[3]) {
        return {"UNICOM", utf8ToGbk("[联通]"), ""};
    }
    if (operatorText == items[4]) {
        return {"", "", "1"};
    }
    if (operatorText == items[5]) {
        return {"", "", "0"};
    }
    return {};
}

std::optional<RegionLevel> regionLevelOf(std::string_view levelText)
{
    if (levelText == regionLevelItems()[0]) {
        return RegionLevel::Province;
    }
    if (levelText == cityLevelText()) {
        return RegionLevel::City;
    }
    return std::nullopt;
}

RegionFilter regionFilter(std::string_view modeText, std::string_view levelText, std::string_view location)
{
    std::string_view matching;
    if (modeText == regionModeItems()[1]) {
        matching = "include";
    } else if (modeText == regionModeItems()[2]) {
        matching = "exclude";
    }
    std::string_view level;
    if (const std::optional<RegionLevel> chosen = regionLevelOf(levelText)) {
        level = *chosen == RegionLevel::Province ? "p" : "c";
    }
    return {std::string(matching), std::string(level), std::string(location)};
}

bool regionControlsVisible(std::string_view modeText)
{
    return modeText != regionModeItems()[0];
}

std::vector<std::string> regionItems(RegionLevel level)
{
    std::vector<std::string> items{utf8ToGbk("<选择区域>")};
    for (const Province& province : regionTable()) {
        if (level == RegionLevel::Province) {
            items.push_back(province.name);
        } else {
            items.insert(items.end(), province.cities.begin(), province.cities.end());
        }
    }
    return items;
}

RegionSearch searchRegion(const std::vector<std::string>& items, std::string_view searched,
                          std::string_view levelText)
{
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (items[index] == searched) {
            return {index, {}};
        }
    }
    const char* tail = levelText == cityLevelText() ? "，的市区~！" : "，的省份~！";
    return {std::nullopt, utf8ToGbk("没有找到：") + std::string(searched) + utf8ToGbk(tail)};
}

} // namespace orvane
