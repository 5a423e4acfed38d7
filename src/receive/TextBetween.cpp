#include "receive/TextBetween.h"

#include "api/Text.h"

namespace orvane {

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

} // namespace orvane
