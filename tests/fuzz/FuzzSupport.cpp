#include "FuzzSupport.h"

#include "text/Text.h"

#include <cstdio>
#include <cstdlib>

namespace orvane::fuzz {

std::vector<std::string_view> splitInput(std::string_view input, std::size_t count)
{
    std::vector<std::string_view> pieces;
    while (pieces.size() + 1 < count) {
        const std::size_t zero = input.find('\0');
        if (zero == std::string_view::npos) {
            pieces.push_back(input);
            input = {};
            continue;
        }
        pieces.push_back(input.substr(0, zero));
        input.remove_prefix(zero + 1);
    }
    pieces.push_back(input);
    return pieces;
}

bool isCleanGbk(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = gbkCharLength(text, pos);
        const std::string_view character = text.substr(pos, length);
        if (character.front() == '\0' || (gbkToUtf16(character) == u"?" && character != "?"))
            return false;
        pos += length;
    }
    return true;
}

namespace {

void printEscaped(const char* label, std::string_view text)
{
    std::fprintf(stderr, "  %s (%zu bytes): \"", label, text.size());
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\')
            std::fputc(byte, stderr);
        else
            std::fprintf(stderr, "\\x%02X", byte);
    }
    std::fputs("\"\n", stderr);
}

} // namespace

void fail(const char* property, std::string_view first, std::string_view second)
{
    std::fprintf(stderr, "fuzz property failed: %s\n", property);
    printEscaped("first", first);
    printEscaped("second", second);
    std::abort();
}

} // namespace orvane::fuzz
