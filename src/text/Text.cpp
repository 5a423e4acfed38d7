// Splitting, searching and small rewrites of GBK texts. Every search steps over whole characters,
// so the trail byte of a double-byte character is never taken for the start of a match.
#include "text/Text.h"

namespace orvane {

std::size_t findText(std::string_view text, std::string_view what, std::size_t from)
{
    if (what.empty()) {
        return from < text.size() ? from : std::string_view::npos;
    }
    // The byte search finds the candidates; the walk over the characters up to each one rejects a
    // candidate that starts on the second byte of a character.
    std::size_t boundary = from;
    while (boundary < text.size()) {
        const std::size_t candidate = text.find(what, boundary);
        if (candidate == std::string_view::npos) {
            break;
        }
        while (boundary < candidate) {
            boundary += gbkCharLength(text, boundary);
        }
        if (boundary == candidate) {
            return candidate;
        }
    }
    return std::string_view::npos;
}

std::vector<std::string> splitText(std::string_view text, std::string_view sep)
{
    std::vector<std::string> pieces;
    if (text.empty()) {
        return pieces;
    }
    if (sep.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t start = 0;
    for (std::size_t at = findText(text, sep); at != std::string_view::npos;
         at = findText(text, sep, start)) {
        pieces.emplace_back(text.substr(start, at - start));
        start = at + sep.size();
    }
    if (start < text.size()) {
        pieces.emplace_back(text.substr(start));
    }
    return pieces;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    if (from.empty()) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = findText(text, from); at != std::string_view::npos;
         at = findText(text, from, start)) {
        out.append(text.substr(start, at - start));
        out.append(to);
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

std::string removeAll(std::string_view text, std::string_view what)
{
    return replaceAll(text, what, {});
}

bool contains(std::string_view text, std::string_view what)
{
    return what.empty() || findText(text, what) != std::string_view::npos;
}

std::string trim(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

std::string textBetween(std::string_view text, std::string_view open, std::string_view close)
{
    const std::size_t start = findText(text, open);
    if (start == std::string_view::npos) {
        return {};
    }
    const std::size_t inner = start + open.size();
    const std::size_t end = findText(text, close, inner);
    if (end == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(inner, end - inner));
}

std::string normalizeDateText(std::string_view dateText)
{
    std::string text = removeAll(removeAll(dateText, "["), "]");
    for (const char* unit : {"\xC4\xEA", "\xD4\xC2", "\xC8\xD5"}) { // 年 月 日
        text = replaceAll(text, unit, "-");
    }
    std::vector<std::string> pieces = splitText(text, "-");
    if (pieces.size() < 3) {
        return std::string(dateText);
    }
    for (std::size_t i = 1; i <= 2; ++i) {
        if (pieces[i].size() == 1) {
            pieces[i] = '0' + pieces[i];
        }
    }
    return pieces[0] + "-" + pieces[1] + "-" + pieces[2];
}

} // namespace orvane
