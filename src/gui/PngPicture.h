#pragma once
// Shows downloaded image bytes (a QR code) in a picture box.
#include <string_view>

class QLabel;

namespace orvane {

// Shows the decoded image in the label and returns true; when the bytes decode to no image the
// label is cleared and false returned.
bool showPicture(QLabel* box, std::string_view imageBytes);
// Whether the bytes decode to an image.
bool isPicture(std::string_view imageBytes);

} // namespace orvane
