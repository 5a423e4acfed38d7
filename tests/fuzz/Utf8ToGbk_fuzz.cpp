// utf8ToGbk on arbitrary bytes taken as UTF-8, and utf16ToGbk on the same bytes taken as UTF-16.
#include "FuzzSupport.h"
#include "text/Text.h"

#include <unicode/utf8.h>

namespace {

// Whether every character of valid UTF-8 text has a GBK code (a literal "?" counts as one); false
// for invalid UTF-8.
bool allInGbk(std::string_view utf8)
{
    const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        if (c <= 0)
            return false;
        if (c != '?' && orvane::utf8ToGbk(utf8.substr(start, i - start)).find('?') != std::string::npos)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    const std::string_view utf8 = fuzz::asText(data, size);
    const std::string gbk = utf8ToGbk(utf8);
    fuzz::require(gbk.find('\0') == std::string::npos, "utf8ToGbk stops at the zero", utf8, gbk);
    // The result holds only characters GBK maps (and "?"), so it survives any further trip.
    fuzz::require(utf8ToGbk(gbkToUtf8(gbk)) == gbk, "utf8ToGbk gives clean GBK", utf8, gbk);

    const std::string_view beforeZero = utf8.substr(0, utf8.find('\0'));
    if (allInGbk(beforeZero))
        fuzz::require(gbkToUtf8(gbk) == beforeZero, "UTF-8 -> GBK -> UTF-8 gives the input", beforeZero, gbk);

    std::u16string utf16(size / 2, u'\0');
    for (std::size_t i = 0; i < utf16.size(); ++i)
        utf16[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    const std::string fromUtf16 = utf16ToGbk(utf16);
    fuzz::require(fromUtf16.size() == gbkLength(utf16), "gbkLength counts the GBK bytes", fromUtf16);
    fuzz::require(utf16ToGbk(gbkToUtf16(fromUtf16)) == fromUtf16, "utf16ToGbk gives clean GBK", fromUtf16);
    return 0;
}
