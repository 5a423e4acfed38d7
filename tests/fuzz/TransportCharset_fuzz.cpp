// htmlBodyText: an answer body re-decoded with the charset its HTML meta tag names.
#include "net/TransportCharset.h"

#include "FuzzSupport.h"
#include "text/Text.h"

#include <algorithm>
#include <cctype>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    const std::string_view body = fuzz::asText(data, size);
    const std::string text = htmlBodyText(body);
    const std::string_view beforeZero = body.substr(0, body.find('\0'));
    fuzz::require(text.find('\0') == std::string::npos, "the body text stops at the zero", body, text);
    // Without a meta charset (or naming GBK) the bytes are kept as they came.
    std::string lower(beforeZero);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (!contains(lower, "charset=") || !contains(lower, "<meta"))
        fuzz::require(text == beforeZero, "a body without a charset is kept", body, text);
    return 0;
}
