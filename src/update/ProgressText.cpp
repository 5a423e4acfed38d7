#include "update/ProgressText.h"

#include "text/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orvane {

int progressPercent(std::int64_t receivedBytes, std::int64_t totalBytes)
{
    if (totalBytes <= 0 || receivedBytes <= 0) {
        return 0;
    }
    const double percent = static_cast<double>(receivedBytes) * 100.0 / static_cast<double>(totalBytes);
    return static_cast<int>(std::lround(std::min(percent, 100.0)));
}

std::string speedText(std::int64_t bytesPerSecond)
{
    // Shortest fixed-point text, so 1536 / 1024 reads "1.5" and whole numbers have no point.
    char digits[64];
    const double kib = static_cast<double>(std::max<std::int64_t>(bytesPerSecond, 0)) / 1024.0;
    const auto result = std::to_chars(digits, digits + sizeof digits, kib, std::chars_format::fixed);
    const std::string_view text(digits, static_cast<std::size_t>(result.ptr - digits));
    static const std::string unit = utf8ToGbk("kb/秒");
    return std::string(text.substr(0, 4)) + unit;
}

} // namespace orvane
