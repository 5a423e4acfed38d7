// The code candidates of a pasted SMS and the markers derived from the chosen one. Input: SMS,
// zero byte, the typed code choice.
#include "store/CodeMarkers.h"

#include "FuzzSupport.h"
#include "receive/CodeExtraction.h"
#include "text/Text.h"

#include <algorithm>

namespace {

// What the rule editor accepts: two markers, neither empty nor "#".
bool acceptable(const orvane::CodeMarkers& markers)
{
    return !markers.before.empty() && !markers.after.empty() && markers.before != orvane::kNoMarker &&
           markers.after != orvane::kNoMarker;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    const std::vector<std::string_view> parts = fuzz::splitInput(fuzz::asText(data, size), 2);
    const std::string_view sms = parts[0];
    const std::string_view choice = parts[1];

    const std::vector<std::string> candidates = codeCandidates(sms);
    for (const std::string& candidate : candidates) {
        fuzz::require(
            candidate.size() >= 4 && candidate.size() <= 9 &&
                std::all_of(candidate.begin(), candidate.end(), [](char c) { return c >= '0' && c <= '9'; }),
            "a candidate is 4 to 9 digits", sms, candidate);
        fuzz::require(contains(sms, candidate), "a candidate is part of the SMS", sms, candidate);
    }

    const CodeMarkers chosen = markersForChoice(sms, choice, candidates);
    if (std::find(candidates.begin(), candidates.end(), choice) == candidates.end()) {
        fuzz::require(chosen.before == kNoMarker && chosen.after == kNoMarker, "no candidate, no markers",
                      sms, choice);
    }

    // A rule made from the markers of a candidate cuts that candidate out of the same SMS, as long
    // as the editor would accept the rule, the SMS holds no "?" or "#" (which markers drop or
    // rewrite) and the after marker cannot stand inside the code itself (it starts with no digit).
    const std::string text = removeAll(sms, " ");
    const bool plainText =
        text.find_first_of("?#") == std::string::npos && text.find('\0') == std::string::npos;
    for (const std::string& candidate : candidates) {
        const CodeMarkers markers = deriveMarkers(sms, candidate);
        fuzz::require(markers.after.find('?') == std::string::npos, "an after marker holds no \"?\"", sms,
                      markers.after);
        fuzz::require(markers.after.size() <= 2, "an after marker is at most two bytes", sms, markers.after);
        if (!plainText || !acceptable(markers) || (markers.after[0] >= '0' && markers.after[0] <= '9'))
            continue;
        const std::vector<CodeRule> rules{{"4", "p", markers.before, markers.after}};
        std::string message(sms);
        const ExtractedCode code = extractCode(ExtractionMode::Manual, rules, "p", message);
        fuzz::require(code.found && code.code == candidate, "the derived rule finds the chosen code", sms,
                      code.code);
    }
    return 0;
}
