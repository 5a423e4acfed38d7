// gbkToUtf8 and gbkToUtf16 on arbitrary bytes taken as GBK.
#include "FuzzSupport.h"
#include "text/Text.h"

#include <unicode/utf8.h>

namespace {

bool isValidUtf8(std::string_view text)
{
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        if (c <= 0)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    const std::string_view gbk = fuzz::asText(data, size);
    const std::string_view beforeZero = gbk.substr(0, gbk.find('\0'));

    const std::string utf8 = gbkToUtf8(gbk);
    fuzz::require(isValidUtf8(utf8), "gbkToUtf8 gives valid UTF-8 without zero", gbk, utf8);
    const std::u16string utf16 = gbkToUtf16(gbk);
    fuzz::require(utf16.find(u'\0') == std::u16string::npos, "gbkToUtf16 stops at the zero", gbk);
    fuzz::require(gbkLength(utf16) == utf16ToGbk(utf16).size(), "gbkLength counts the GBK bytes", gbk);

    std::size_t characters = 0;
    for (std::size_t pos = 0; pos < beforeZero.size(); pos += gbkCharLength(beforeZero, pos))
        ++characters;
    fuzz::require(utf16.size() == characters, "one UTF-16 unit per GBK character", gbk);

    // Valid GBK without the codes that convert to "?" comes back unchanged both ways.
    if (fuzz::isCleanGbk(beforeZero)) {
        fuzz::require(utf8ToGbk(utf8) == beforeZero, "GBK -> UTF-8 -> GBK gives the input", beforeZero, utf8);
        fuzz::require(utf16ToGbk(utf16) == beforeZero, "GBK -> UTF-16 -> GBK gives the input", beforeZero);
    }
    return 0;
}
