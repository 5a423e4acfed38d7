#pragma once
// The operator and region choices of the receive tab: the items of their boxes and what each
// choice sends with a number request. All texts GBK.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Items of the operator box, in order; the first is the initial choice.
const std::vector<std::string>& operatorItems();
// Items of the region mode box ("不限地区" first, the initial choice) and the level box
// ("按省筛选" first, the initial choice).
const std::vector<std::string>& regionModeItems();
const std::vector<std::string>& regionLevelItems();

// What an operator choice sends: phoneType with its label (sent as phonetope), or vno.
struct OperatorChoice {
    std::string phoneType; // "CMCC", "UNICOM", "TELECOM" or empty
    std::string label;     // "[移动]", "[联通]", "[电信]" or empty
    std::string vno;       // "1" (virtual operators only), "0" (none of them) or empty
};
OperatorChoice operatorChoice(std::string_view operatorText);

enum class RegionLevel { Province, City };
// "按省筛选" or "按市筛选"; nullopt for anything else (no level chosen).
std::optional<RegionLevel> regionLevelOf(std::string_view levelText);

// The region filter of a number request; it is sent only when all three are non-empty, so
// "不限地区" (no matching) sends none.
struct RegionFilter {
    std::string matching; // "include" or "exclude"
    std::string level;    // "p" or "c"
    std::string location; // the chosen region name, sent as it stands
};
RegionFilter regionFilter(std::string_view modeText, std::string_view levelText, std::string_view location);

// Whether the level box, the region box and the region search are shown for a mode.
bool regionControlsVisible(std::string_view modeText);
// Items of the region box for a level: "<选择区域>", then every province, or every city of every
// province, in table order with duplicates; the first item is selected.
std::vector<std::string> regionItems(RegionLevel level);

// The region search: the index of the first item equal to the searched text, or the message to
// show when there is none.
struct RegionSearch {
    std::optional<std::size_t> index;
    std::string message;
};
RegionSearch searchRegion(const std::vector<std::string>& items, std::string_view searched,
                          std::string_view levelText);

} // namespace orvane
