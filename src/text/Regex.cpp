// Regular expressions over GBK texts on top of ICU. Patterns are rewritten to the scripting
// engine's meaning first (RegexSyntax.h); subjects are matched as UTF-16, where each GBK character
// is one unit, so a UTF-16 index is the character offset.
#include "text/Regex.h"

#include "text/RegexSyntax.h"
#include "text/Text.h"

#include <unicode/regex.h>

#include <cstdint>
#include <memory>

namespace orvane {
namespace {

icu::UnicodeString toIcu(std::u16string_view text)
{
    return icu::UnicodeString(text.data(), static_cast<int32_t>(text.size()));
}

std::u16string_view view(const icu::UnicodeString& text)
{
    return std::u16string_view(text.getBuffer(), static_cast<std::size_t>(text.length()));
}

// A match in UTF-16 units: [start, end) for the whole match, then for each group (-1 when the
// group did not take part).
struct Span {
    int32_t start = -1;
    int32_t end = -1;
};

struct RawMatch {
    Span whole;
    std::vector<Span> groups;
};

// The most work one search may take, in the engine's steps (a few hundred milliseconds at most).
// Some patterns never end otherwise: a lazy repeat of a group that can match empty, such as
// "(a?)+?<", loops forever in the engine, and nested repeats backtrack exponentially.
constexpr int32_t kSearchStepLimit = 300;

// Every match up to limit, in order. The step limit counts over the whole search: when it runs
// out (or the backtracking stack does), the search ends with the matches found before, so that a
// search for the first match and a search for all of them agree on every match both see.
std::vector<RawMatch> findAll(const icu::RegexPattern& pattern, const icu::UnicodeString& subject,
                              std::size_t limit)
{
    std::vector<RawMatch> found;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(subject, status));
    if (U_FAILURE(status)) {
        return found;
    }
    matcher->setTimeLimit(kSearchStepLimit, status);
    if (U_FAILURE(status)) {
        return found;
    }
    const int32_t groupCount = matcher->groupCount();
    while (found.size() < limit && matcher->find(status) && U_SUCCESS(status)) {
        RawMatch m;
        m.whole = {matcher->start(status), matcher->end(status)};
        for (int32_t g = 1; g <= groupCount; ++g) {
            m.groups.push_back({matcher->start(g, status), matcher->end(g, status)});
        }
        if (U_FAILURE(status)) {
            break;
        }
        found.push_back(std::move(m));
    }
    return found;
}

std::u16string_view slice(std::u16string_view text, Span span)
{
    if (span.start < 0) {
        return {};
    }
    return text.substr(static_cast<std::size_t>(span.start), static_cast<std::size_t>(span.end - span.start));
}

// Expands "$$", "$&", "$`", "$'", "$n" and "$nn" the way the scripting engine does.
void appendReplacement(std::u16string& out, std::u16string_view replacement, std::u16string_view subject,
                       const RawMatch& m)
{
    const std::size_t groupCount = m.groups.size();
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const char16_t c = replacement[i];
        const char16_t next = i + 1 < replacement.size() ? replacement[i + 1] : 0;
        if (c != u'$' || next == 0) {
            out += c;
            continue;
        }
        if (next == u'$') {
            out += u'$';
            ++i;
        } else if (next == u'&') {
            out += slice(subject, m.whole);
            ++i;
        } else if (next == u'`') {
            out += subject.substr(0, static_cast<std::size_t>(m.whole.start));
            ++i;
        } else if (next == u'\'') {
            out += subject.substr(static_cast<std::size_t>(m.whole.end));
            ++i;
        } else if (next >= u'0' && next <= u'9') {
            const std::size_t one = next - u'0';
            const char16_t second = i + 2 < replacement.size() ? replacement[i + 2] : 0;
            const std::size_t two = second >= u'0' && second <= u'9' ? one * 10 + (second - u'0') : 0;
            if (two >= 1 && two <= groupCount) {
                out += slice(subject, m.groups[two - 1]);
                i += 2;
            } else if (one >= 1 && one <= groupCount) {
                out += slice(subject, m.groups[one - 1]);
                ++i;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
}

} // namespace

struct Regex::Impl {
    std::unique_ptr<icu::RegexPattern> pattern;
};

Regex::Regex(std::string_view patternGbk, bool ignoreCase, bool multiline) : impl_(std::make_unique<Impl>())
{
    const std::u16string translated = translateRegexPattern(gbkToUtf16(patternGbk), multiline);
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    impl_->pattern.reset(icu::RegexPattern::compile(
        toIcu(translated), ignoreCase ? UREGEX_CASE_INSENSITIVE : 0, parseError, status));
    if (U_FAILURE(status)) {
        impl_->pattern.reset();
    }
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::isValid() const
{
    return impl_ && impl_->pattern;
}

std::vector<RegexMatch> Regex::allMatches(std::string_view subjectGbk) const
{
    return collect(subjectGbk, SIZE_MAX);
}

std::optional<RegexMatch> Regex::firstMatch(std::string_view subjectGbk) const
{
    std::vector<RegexMatch> found = collect(subjectGbk, 1);
    if (found.empty()) {
        return std::nullopt;
    }
    return std::move(found.front());
}

std::vector<RegexMatch> Regex::collect(std::string_view subjectGbk, std::size_t limit) const
{
    std::vector<RegexMatch> result;
    if (!isValid()) {
        return result;
    }
    const icu::UnicodeString subject = toIcu(gbkToUtf16(subjectGbk));
    const std::u16string_view units = view(subject);
    std::size_t charsCounted = 0;
    std::size_t bytesCounted = 0;
    for (const RawMatch& raw : findAll(*impl_->pattern, subject, limit)) {
        const auto start = static_cast<std::size_t>(raw.whole.start);
        bytesCounted += gbkLength(units.substr(charsCounted, start - charsCounted));
        charsCounted = start;
        RegexMatch m;
        m.text = utf16ToGbk(slice(units, raw.whole));
        m.charOffset = start;
        m.byteOffset = bytesCounted;
        for (const Span& group : raw.groups) {
            m.groups.push_back(utf16ToGbk(slice(units, group)));
        }
        result.push_back(std::move(m));
    }
    return result;
}

std::string Regex::replaceAll(std::string_view subjectGbk, std::string_view replacementGbk) const
{
    if (!isValid()) {
        return std::string(subjectGbk);
    }
    const icu::UnicodeString subject = toIcu(gbkToUtf16(subjectGbk));
    const std::u16string_view units = view(subject);
    const std::u16string replacement = gbkToUtf16(replacementGbk);
    std::u16string out;
    int32_t copied = 0;
    for (const RawMatch& raw : findAll(*impl_->pattern, subject, SIZE_MAX)) {
        out += units.substr(static_cast<std::size_t>(copied),
                            static_cast<std::size_t>(raw.whole.start - copied));
        appendReplacement(out, replacement, units, raw);
        copied = raw.whole.end;
    }
    out += units.substr(static_cast<std::size_t>(copied));
    return utf16ToGbk(out);
}

} // namespace orvane
