// The operator and region choices of the receive tab with arbitrary box texts. Input: operator,
// mode, level, location and searched text, separated by zero bytes.
#include "FuzzSupport.h"
#include "receive/AcquisitionChoices.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    const std::vector<std::string_view> parts = fuzz::splitInput(fuzz::asText(data, size), 5);
    const std::string_view operatorText = parts[0], mode = parts[1], level = parts[2], location = parts[3],
                           searched = parts[4];

    const OperatorChoice op = operatorChoice(operatorText);
    fuzz::require(op.phoneType.empty() == op.label.empty(), "an operator type comes with its label",
                  operatorText);
    fuzz::require(op.phoneType.empty() || op.vno.empty(), "an operator is real or virtual, not both",
                  operatorText);

    const RegionFilter filter = regionFilter(mode, level, location);
    fuzz::require(filter.location == location, "the location is sent as it stands", location);
    if (!regionControlsVisible(mode))
        fuzz::require(filter.matching.empty(), "hidden controls send no region", mode);
    fuzz::require(filter.level.empty() == !regionLevelOf(level).has_value(), "only a known level is sent",
                  level);

    const std::vector<std::string> items = regionItems(regionLevelOf(level).value_or(RegionLevel::Province));
    const RegionSearch search = searchRegion(items, searched, level);
    if (search.index) {
        fuzz::require(*search.index < items.size() && items[*search.index] == searched,
                      "the search finds the searched item", searched);
        fuzz::require(search.message.empty(), "a found region has no message", searched);
    } else {
        fuzz::require(std::find(items.begin(), items.end(), searched) == items.end(),
                      "the search misses only absent items", searched);
        fuzz::require(search.message.find(searched) != std::string::npos,
                      "the message names the searched text", searched, search.message);
    }
    return 0;
}
