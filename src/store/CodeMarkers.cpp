#include "store/CodeMarkers.h"

#include "text/Regex.h"
#include "text/Text.h"

#include <algorithm>

namespace orvane {

namespace {

// Drops a lone lead byte that a cut left at the end of a GBK text.
std::string wholeCharacters(std::string text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const bool lead =
            static_cast<unsigned char>(text[at]) >= 0x81 && static_cast<unsigned char>(text[at]) != 0xFF;
        if (lead && at + 1 == text.size()) {
            text.pop_back();
            break;
        }
        at += gbkCharLength(text, at);
    }
    return text;
}

} // namespace

std::vector<std::string> codeCandidates(std::string_view sms)
{
    thread_local const Regex pattern("([0-9]{4,9})");
    std::vector<std::string> candidates;
    for (const RegexMatch& match : pattern.allMatches(sms)) {
        if (!match.groups.empty()) {
            candidates.push_back(match.groups.front());
        }
    }
    return candidates;
}

CodeMarkers deriveMarkers(std::string_view sms, std::string_view code)
{
    if (code.empty()) {
        return {};
    }
    const std::string text = removeAll(sms, " ");
    const std::size_t found = findText(text, code);
    const std::size_t position = found == std::string::npos ? 0 : found;
    CodeMarkers markers;
    markers.before = text.substr(0, position);
    // Up to two bytes past the code; a code that is not in the text counts from position -1.
    const std::size_t cut =
        std::min(text.size(), position + code.size() + (found == std::string::npos ? 1 : 2));
    markers.after =
        wholeCharacters(removeAll(removeAll(text.substr(0, cut), markers.before + std::string(code)), "?"));
    return markers;
}

CodeMarkers markersForChoice(std::string_view sms, std::string_view choice,
                             const std::vector<std::string>& candidates)
{
    if (std::find(candidates.begin(), candidates.end(), choice) == candidates.end()) {
        return {std::string(kNoMarker), std::string(kNoMarker)};
    }
    return deriveMarkers(sms, choice);
}

} // namespace orvane
