// normalizeDateText: "[2020年2月1日]" -> "2020-02-01" on arbitrary text.
#include "FuzzSupport.h"
#include "text/Text.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    const std::string_view text = fuzz::asText(data, size);
    const std::string date = normalizeDateText(text);
    if (date == text)
        return 0;
    // A normalised date is three pieces without "-" joined with "-" ("-" is never a trail byte).
    fuzz::require(std::count(date.begin(), date.end(), '-') == 2, "a normalised date has three pieces", text,
                  date);
    fuzz::require(date.size() <= text.size() + 2, "only the two padding zeros are added", text, date);
    return 0;
}
