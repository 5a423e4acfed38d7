// Percent, hexadecimal and JavaScript-style escape codecs.
#include "text/Text.h"

#include <algorithm>

namespace orvane {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Value of a hexadecimal digit, -1 for any other character.
int hexValue(char32_t c)
{
    if (c >= '0' && c <= '9') {
        return static_cast<int>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<int>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<int>(c - 'a' + 10);
    }
    return -1;
}

// Value of count hexadecimal digits at pos, -1 when they are not all there.
template <typename String> long hexRun(const String& s, std::size_t pos, std::size_t count)
{
    if (pos + count > s.size()) {
        return -1;
    }
    long value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int digit = hexValue(s[pos + i]);
        if (digit < 0) {
            return -1;
        }
        value = value * 16 + digit;
    }
    return value;
}

void appendHexByte(std::string& out, unsigned char byte)
{
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}

bool isUrlSafe(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The decoding step of JavaScript's unescape on UTF-16 text.
std::u16string jsUnescape(std::u16string_view s)
{
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == u'%') {
            if (i + 1 < s.size() && s[i + 1] == u'u') {
                if (const long unit = hexRun(s, i + 2, 4); unit >= 0) {
                    out += static_cast<char16_t>(unit);
                    i += 5;
                    continue;
                }
            }
            if (const long code = hexRun(s, i + 1, 2); code >= 0) {
                out += static_cast<char16_t>(code);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

} // namespace

std::string urlEncode(std::string_view text, UrlSafe safe, UrlBytes encoded)
{
    const std::string bytes = encoded == UrlBytes::Utf8 ? gbkToUtf8(text) : std::string(text);
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if (safe == UrlSafe::KeepSafe && isUrlSafe(byte)) {
            out += ch;
        } else {
            out += '%';
            appendHexByte(out, byte);
        }
    }
    return out;
}

std::string urlDecode(std::string_view text, UrlBytes encoded)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (const long byte = hexRun(text, i + 1, 2); byte >= 0) {
                out += static_cast<char>(byte);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return encoded == UrlBytes::Utf8 ? utf8ToGbk(out) : out;
}

std::string hexEncode(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        appendHexByte(out, static_cast<unsigned char>(ch));
    }
    return out;
}

std::string hexDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = std::max(hexValue(static_cast<unsigned char>(text[i])), 0);
        const int low = std::max(hexValue(static_cast<unsigned char>(text[i + 1])), 0);
        out += static_cast<char>(high << 4 | low);
    }
    return out;
}

std::string unescapeText(std::string_view text)
{
    constexpr std::string_view lineBreakMark = "{$}";
    constexpr std::string_view rightQuote = "\xA1\xAF"; // ’ U+2019
    std::string work = replaceAll(text, "\r\n", lineBreakMark);
    if (!work.empty() && work.front() == '\r') {
        work = removeAll(work, "\r");
    }
    work = replaceAll(work, "\\u", "%u");
    work = replaceAll(work, "'", rightQuote);
    work = utf16ToGbk(jsUnescape(gbkToUtf16(work)));
    work = replaceAll(work, rightQuote, "'");
    return replaceAll(work, lineBreakMark, "\r\n");
}

} // namespace orvane
