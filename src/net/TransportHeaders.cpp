// Ordered request header lines with replace-by-name semantics.
#include "net/TransportHeaders.h"

#include "text/Text.h"

#include <algorithm>

namespace orvane {
namespace {

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lowerAscii);
    return out;
}

} // namespace

void HeaderList::set(std::string_view name, std::string_view value)
{
    for (HeaderLine& line : lines_) {
        if (equalsNoCase(line.name, name)) {
            line = {std::string(name), std::string(value)};
            return;
        }
    }
    lines_.push_back({std::string(name), std::string(value)});
}

bool HeaderList::has(std::string_view name) const
{
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const HeaderLine& line) { return equalsNoCase(line.name, name); });
}

std::string HeaderList::valueOf(std::string_view name) const
{
    for (const HeaderLine& line : lines_) {
        if (equalsNoCase(line.name, name)) {
            return line.value;
        }
    }
    return {};
}

void HeaderList::remove(std::string_view name)
{
    std::erase_if(lines_, [&](const HeaderLine& line) { return equalsNoCase(line.name, name); });
}

bool setHeaderLines(HeaderList& list, std::string_view text)
{
    bool allValid = true;
    for (const std::string& line : splitText(text, "\r\n")) {
        if (line.empty()) {
            continue;
        }
        const std::size_t colon = line.find(':');
        const bool strayBreak = line.find_first_of("\r\n") != std::string::npos;
        const std::string name = colon == std::string::npos ? std::string() : trim(line.substr(0, colon));
        if (name.empty() || strayBreak) {
            allValid = false;
            continue;
        }
        list.set(name, trim(line.substr(colon + 1)));
    }
    return allValid;
}

std::size_t findNoCase(std::string_view text, std::string_view what, std::size_t from)
{
    return lowered(text).find(lowered(what), from);
}

bool containsNoCase(std::string_view text, std::string_view what)
{
    return findNoCase(text, what) != std::string::npos;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && lowered(a) == lowered(b);
}

} // namespace orvane
