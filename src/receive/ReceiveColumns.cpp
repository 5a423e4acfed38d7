#include "receive/ReceiveColumns.h"

namespace orvane {

std::optional<int> columnAt(const std::vector<int>& widths, int x)
{
    int left = 0;
    for (std::size_t column = 0; column < widths.size(); ++column) {
        const int right = left + widths[column];
        if (left < x && right >= x) {
            return static_cast<int>(column);
        }
        left = right;
    }
    return std::nullopt;
}

} // namespace orvane
