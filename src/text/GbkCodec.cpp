// Code page 936 (GBK) conversions. The mapping comes from ICU's "windows-936-2000" converter, which
// matches Windows code page 936 including 0x80 (euro sign), 0xFF (U+F8F5) and the user-defined
// areas (private-use characters). It is read at build time into constant lookup tables
// (text/GbkTables.h), so a conversion is a plain table walk with no converter state and nothing
// of ICU's conversion code or data in the running client.
//
// Choices where the converters of different systems disagree:
// - GBK -> Unicode: a lead byte (0x81-0xFE) not followed by a valid trail byte becomes one "?" and
//   the byte after it is read again as the start of the next character. This is what ICU's
//   windows-936-2000 converter does (it reports the lead byte alone as illegal).
// - Unicode -> GBK: only round-trip mappings are used (no best-fit), so every character GBK lacks,
//   default-ignorable ones such as U+00AD, U+200B and U+FEFF included, becomes "?". Like the
//   Windows conversion of UTF-16 code units, each unit of a surrogate pair (a character beyond the
//   BMP) becomes its own "?".
// - Invalid UTF-8: each maximal invalid subsequence becomes one U+FFFD, which then becomes "?".
#include "text/GbkTables.h"
#include "text/Text.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace orvane {
namespace {

using cp936::kFirstLead;
using cp936::kFirstTrail;
using cp936::kLastLead;
using cp936::kLastTrail;
using cp936::kTrailCount;
constexpr char16_t kReplacement = u'?';

std::size_t pairIndex(unsigned lead, unsigned trail)
{
    return (lead - kFirstLead) * kTrailCount + (trail - kFirstTrail);
}

bool isTrail(unsigned byte)
{
    return byte >= kFirstTrail && byte <= kLastTrail && byte != 0x7F;
}

std::string_view untilZero(std::string_view text)
{
    return text.substr(0, std::min(text.find('\0'), text.size()));
}

// Decodes the GBK character at pos (gbkCharLength bytes long).
char16_t decodeAt(std::string_view gbk, std::size_t pos, std::size_t length)
{
    const auto lead = static_cast<unsigned char>(gbk[pos]);
    char16_t u = 0;
    if (length == 2) {
        u = cp936::kPairs[pairIndex(lead, static_cast<unsigned char>(gbk[pos + 1]))];
    } else {
        u = cp936::kSingle[lead];
    }
    return u == 0 ? kReplacement : u;
}

// GBK bytes for one UTF-16 code point; surrogates and characters GBK lacks give "?" per unit.
void appendGbk(std::string& out, UChar32 c)
{
    if (c > 0xFFFF) {
        out.append(2, '?');
        return;
    }
    const std::uint16_t code = U16_IS_SURROGATE(c) ? 0 : cp936::kFromUnicode[static_cast<std::size_t>(c)];
    if (code == 0) {
        out += '?';
    } else if (code <= 0xFF) {
        out += static_cast<char>(code);
    } else {
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
}

void appendUtf8(std::string& out, char16_t u)
{
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

} // namespace

std::size_t gbkCharLength(std::string_view text, std::size_t pos)
{
    if (pos + 1 >= text.size()) {
        return 1;
    }
    const auto lead = static_cast<unsigned char>(text[pos]);
    const auto trail = static_cast<unsigned char>(text[pos + 1]);
    return lead >= kFirstLead && lead <= kLastLead && isTrail(trail) ? 2 : 1;
}

std::u16string gbkToUtf16(std::string_view gbk)
{
    gbk = untilZero(gbk);
    std::u16string out;
    out.reserve(gbk.size());
    for (std::size_t pos = 0; pos < gbk.size();) {
        const std::size_t length = gbkCharLength(gbk, pos);
        out += decodeAt(gbk, pos, length);
        pos += length;
    }
    return out;
}

std::string utf16ToGbk(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size() * 2);
    for (const char16_t u : utf16) {
        if (u == 0) {
            break;
        }
        appendGbk(out, u);
    }
    return out;
}

std::size_t gbkLength(std::u16string_view utf16)
{
    std::size_t length = 0;
    for (const char16_t u : utf16) {
        if (u == 0) {
            break;
        }
        length += !U16_IS_SURROGATE(u) && cp936::kFromUnicode[u] > 0xFF ? 2 : 1;
    }
    return length;
}

bool gbkHoldsAll(std::u16string_view utf16)
{
    for (const char16_t u : utf16) {
        if (u == 0) {
            break;
        }
        if (U16_IS_SURROGATE(u) || cp936::kFromUnicode[u] == 0) {
            return false;
        }
    }
    return true;
}

std::string utf8ToGbk(std::string_view utf8)
{
    utf8 = untilZero(utf8);
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(std::min<std::size_t>(utf8.size(), INT32_MAX));
    std::string out;
    out.reserve(utf8.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        appendGbk(out, c < 0 ? 0xFFFD : c);
    }
    return out;
}

std::string gbkToUtf8(std::string_view gbk)
{
    gbk = untilZero(gbk);
    std::string out;
    out.reserve(gbk.size() * 3 / 2);
    for (std::size_t pos = 0; pos < gbk.size();) {
        const std::size_t length = gbkCharLength(gbk, pos);
        appendUtf8(out, decodeAt(gbk, pos, length));
        pos += length;
    }
    return out;
}

} // namespace orvane
