#pragma once
// Deriving a rule's two markers from one complete SMS and the code the user picks in it, as the
// rule editor and the correction of a received code both do. Positions and lengths count bytes
// of the GBK text.
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

struct CodeMarkers {
    std::string before;
    std::string after;
};

// The marker text that means "no marker could be derived".
inline constexpr std::string_view kNoMarker = "#";

// Every run of 4 to 9 digits in the SMS as typed (spaces kept), in order, duplicates kept: the
// codes offered for picking.
std::vector<std::string> codeCandidates(std::string_view sms);

// With T the SMS without ASCII spaces and p the byte position of the code in T: the before
// marker is the whole text before the code, the after marker the two bytes that follow it (fewer
// at the end of the text, never half a character, without "?"). An empty code gives two empty
// markers.
CodeMarkers deriveMarkers(std::string_view sms, std::string_view code);

// Markers for the code box's text: derived when the text is one of the offered candidates,
// otherwise "#" for both.
CodeMarkers markersForChoice(std::string_view sms, std::string_view choice,
                             const std::vector<std::string>& candidates);

} // namespace orvane
