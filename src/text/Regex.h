#pragma once
// Regular expressions over GBK texts, with the semantics of the scripting engine the platform's
// rules were written for: case-insensitive, multi-line and global by default; classes such as
// \D and \w work on characters (a Chinese character is one non-digit character). Matching is
// done on characters; match positions are reported both in characters and in GBK bytes. A search
// that takes more than a few hundred milliseconds (patterns that never end or backtrack
// exponentially) ends there: it finds the matches it reached before, and firstMatch is always
// the first of allMatches.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

struct RegexMatch {
    std::string text;                // the matched text, GBK
    std::size_t byteOffset = 0;      // position in the subject, in GBK bytes
    std::size_t charOffset = 0;      // position in the subject, in characters
    std::vector<std::string> groups; // capture groups 1..n, GBK ("" when a group did not take part)
};

class Regex {
public:
    explicit Regex(std::string_view patternGbk, bool ignoreCase = true, bool multiline = true);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    bool isValid() const;
    std::optional<RegexMatch> firstMatch(std::string_view subjectGbk) const;
    std::vector<RegexMatch> allMatches(std::string_view subjectGbk) const;
    bool matches(std::string_view subjectGbk) const { return firstMatch(subjectGbk).has_value(); }
    // Replaces every match with replacementGbk ($1 style group references allowed).
    std::string replaceAll(std::string_view subjectGbk, std::string_view replacementGbk) const;

private:
    std::vector<RegexMatch> collect(std::string_view subjectGbk, std::size_t limit) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace orvane
