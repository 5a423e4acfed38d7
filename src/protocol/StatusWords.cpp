#include "protocol/StatusWords.h"

#include "text/Text.h"

#include <cctype>

namespace orvane {

bool isNegativeCode(std::string_view answer)
{
    const std::string text = trim(answer);
    return text.size() >= 2 && text[0] == '-' && std::isdigit(static_cast<unsigned char>(text[1])) != 0;
}

} // namespace orvane
