// unescapeText: JavaScript-style "%uXXXX", "%XX" and "\uXXXX" escapes in GBK text.
#include "FuzzSupport.h"
#include "text/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    const std::string_view text = fuzz::asText(data, size);
    const std::string plain = unescapeText(text);
    // Every character becomes at most one UTF-16 unit and then at most two GBK bytes; the line
    // break mark "{$}" is longer than the "\r\n" it stands for.
    fuzz::require(plain.size() <= 2 * text.size() + 1, "unescaping stays within twice the length", text,
                  plain);
    fuzz::require(plain.find('\0') == std::string::npos, "unescaping gives no zero byte", text, plain);

    // Clean text with nothing to unescape comes back as it was, line breaks and quotes included.
    const bool nothingToUnescape = text.find_first_of("%\\") == std::string_view::npos &&
                                   !contains(text, "{$}") && !contains(text, "\xA1\xAF") &&
                                   (text.empty() || text.front() != '\r');
    if (nothingToUnescape && fuzz::isCleanGbk(text))
        fuzz::require(plain == text, "text without escapes is unchanged", text, plain);
    return 0;
}
