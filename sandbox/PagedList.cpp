#include "PagedList.h"

#include "Bytes.h"

namespace orvane::sandbox {

std::optional<std::int64_t> pageNumber(std::string_view text)
{
    if (text.empty() || text.size() > 9 || text.front() == '0') {
        return std::nullopt;
    }
    std::int64_t page = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        page = page * 10 + (c - '0');
    }
    return page;
}

std::string pagedAnswer(const std::vector<std::vector<std::string>>& rows, std::int64_t total,
                        std::int64_t page)
{
    if (rows.empty()) {
        return {};
    }
    std::vector<std::string> pieces;
    pieces.reserve(rows.size() + 1);
    for (const std::vector<std::string>& row : rows) {
        pieces.push_back(joinTexts(row, "</td>"));
    }
    pieces.push_back("共" + std::to_string(total) + "条</td>第" + std::to_string(page) + "页");
    return joinTexts(pieces, "</br>");
}

} // namespace orvane::sandbox
