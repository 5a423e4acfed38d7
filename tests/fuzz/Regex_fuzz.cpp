// The regular expression layer: an arbitrary pattern (translated to ICU's syntax) matched against an
// arbitrary text. Input: one byte of flags, then pattern, zero byte, subject, zero byte, replacement.
#include "text/Regex.h"

#include "FuzzSupport.h"
#include "text/Text.h"

namespace {

constexpr std::size_t kLongestPattern = 256;
constexpr std::size_t kLongestSubject = 2048;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    if (size == 0)
        return 0;
    const bool ignoreCase = (data[0] & 1) != 0;
    const bool multiline = (data[0] & 2) != 0;
    const std::vector<std::string_view> parts = fuzz::splitInput(fuzz::asText(data + 1, size - 1), 3);
    const std::string_view pattern = parts[0];
    const std::string_view subject = parts[1];
    const std::string_view replacement = parts[2];
    if (pattern.size() > kLongestPattern || subject.size() > kLongestSubject)
        return 0;

    const Regex regex(pattern, ignoreCase, multiline);
    const std::vector<RegexMatch> all = regex.allMatches(subject);
    const std::optional<RegexMatch> first = regex.firstMatch(subject);
    const std::string replaced = regex.replaceAll(subject, replacement);
    if (!regex.isValid()) {
        fuzz::require(all.empty() && !first, "an invalid pattern matches nothing", pattern);
        fuzz::require(replaced == subject, "an invalid pattern replaces nothing", pattern, replaced);
        return 0;
    }
    fuzz::require(first.has_value() == !all.empty(), "firstMatch finds what allMatches finds", pattern,
                  subject);
    if (first) {
        fuzz::require(first->text == all.front().text && first->byteOffset == all.front().byteOffset &&
                          first->charOffset == all.front().charOffset && first->groups == all.front().groups,
                      "firstMatch is the first of allMatches", pattern, subject);
    }

    // On clean GBK the reported positions point at the matched text, and replacing every match by
    // itself gives the subject back.
    const std::string_view beforeZero = subject.substr(0, subject.find('\0'));
    if (!fuzz::isCleanGbk(beforeZero))
        return 0;
    std::size_t lastEnd = 0;
    for (const RegexMatch& match : all) {
        fuzz::require(match.byteOffset >= lastEnd &&
                          match.byteOffset + match.text.size() <= beforeZero.size(),
                      "matches lie in order inside the subject", pattern, beforeZero);
        fuzz::require(beforeZero.substr(match.byteOffset, match.text.size()) == match.text,
                      "the byte offset points at the match", pattern, beforeZero);
        std::size_t characters = 0;
        for (std::size_t pos = 0; pos < match.byteOffset; pos += gbkCharLength(beforeZero, pos))
            ++characters;
        fuzz::require(characters == match.charOffset, "the character offset counts characters", pattern,
                      beforeZero);
        lastEnd = match.byteOffset + match.text.size();
    }
    fuzz::require(regex.replaceAll(beforeZero, "$&") == beforeZero, "replacing matches by themselves",
                  pattern, beforeZero);
    return 0;
}
