// splitText and splitFields: cutting answers at their markers. Input: separator, zero byte, text.
#include "FuzzSupport.h"
#include "protocol/PlatformClient.h"
#include "text/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    const std::vector<std::string_view> parts = fuzz::splitInput(fuzz::asText(data, size), 2);
    const std::string_view sep = parts[0];
    const std::string_view text = parts[1];

    const std::vector<std::string> pieces = splitText(text, sep);
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            joined.append(sep);
        joined.append(pieces[i]);
        if (!sep.empty())
            fuzz::require(findText(pieces[i], sep) == std::string_view::npos, "no piece holds the separator",
                          pieces[i], sep);
    }
    // Only an empty trailing piece is dropped, so joining gives the text back, or the text without
    // its last separator.
    const bool rebuilt = joined == text || (!sep.empty() && joined + std::string(sep) == text);
    fuzz::require(text.empty() ? pieces.empty() : rebuilt, "the pieces rebuild the text", text, joined);

    std::string first = "unset", second = "unset", third = "unset";
    const int count = splitFields(text, sep, {&first, nullptr, &second, &third});
    fuzz::require(count == static_cast<int>(pieces.size()), "splitFields counts the pieces", text);
    fuzz::require(first == (pieces.size() > 0 ? pieces[0] : "unset"), "field 0", text, first);
    fuzz::require(second == (pieces.size() > 2 ? pieces[2] : "unset"), "field 2", text, second);
    fuzz::require(third == (pieces.size() > 3 ? pieces[3] : "unset"), "field 3", text, third);
    return 0;
}
