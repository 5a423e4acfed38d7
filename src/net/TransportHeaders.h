#pragma once
// Request header lines as the Windows HTTP stacks keep them: an ordered list in which setting a
// header whose name (in any letter case) is already there replaces that entry in place.
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

struct HeaderLine {
    std::string name;
    std::string value;
};

class HeaderList {
public:
    void set(std::string_view name, std::string_view value);
    bool has(std::string_view name) const;
    std::string valueOf(std::string_view name) const; // empty when absent
    void remove(std::string_view name);
    const std::vector<HeaderLine>& lines() const { return lines_; }

private:
    std::vector<HeaderLine> lines_;
};

// Sets every "Name: value" line of a CR LF separated text (name and value trimmed). Empty lines
// are skipped. Returns false when a line has no name or carries a lone CR or LF; such a line is
// not set.
bool setHeaderLines(HeaderList& list, std::string_view text);

// ASCII case-insensitive substring search; npos when absent.
std::size_t findNoCase(std::string_view text, std::string_view what, std::size_t from = 0);
bool containsNoCase(std::string_view text, std::string_view what);
bool equalsNoCase(std::string_view a, std::string_view b);

} // namespace orvane
