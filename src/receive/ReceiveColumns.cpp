#include "receive/ReceiveColumns.h"

#include "api/Text.h"

namespace orvane {

const std::vector<ColumnSpec>& receiveColumns()
{
    static const std::vector<ColumnSpec> columns{
        {"#", 50},
        {utf8ToGbk("手机号"), 100},
        {utf8ToGbk("归属地"), 100},
        {utf8ToGbk("完整短信"), 300},
        {utf8ToGbk("验证码"), 80},
        {utf8ToGbk("状态"), 160},
        {"SID", 0},
    };
    return columns;
}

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
