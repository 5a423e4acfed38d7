#pragma once
// The receive list's columns as the widget shows them, and which column a point falls into.
#include <optional>
#include <string>
#include <vector>

namespace orvane {

struct ColumnSpec {
    std::string header; // GBK
    int width = 0;      // pixels; 0 hides the column
};

// "#", "手机号", "归属地", "完整短信", "验证码", "状态", "SID" with their widths.
const std::vector<ColumnSpec>& receiveColumns();

// The first column whose left edge is less than x and whose right edge is not less than x, when
// the widths are laid out from 0; nullopt beyond the last column.
std::optional<int> columnAt(const std::vector<int>& widths, int x);

} // namespace orvane
