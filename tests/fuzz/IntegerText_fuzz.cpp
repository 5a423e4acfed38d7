// readInteger on arbitrary edit box text, against a plain reference reading.
#include "text/IntegerText.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

// Blanks, a sign, digits; saturated at the limits of int.
long long reference(std::string_view text)
{
    std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string_view::npos)
        return 0;
    const bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+')
        ++at;
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && value <= 1LL << 40; ++at)
        value = value * 10 + (text[at] - '0');
    value = negative ? -value : value;
    return std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    const std::string_view text = fuzz::asText(data, size);
    const int value = readInteger(text);
    const long long expected = reference(text);
    fuzz::require(value == expected, "readInteger reads blanks, sign and digits", text,
                  std::to_string(value));
    return 0;
}
