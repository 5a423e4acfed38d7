#pragma once
// Which column of a list a point falls into.
#include <optional>
#include <vector>

namespace orvane {

// The first column whose left edge is less than x and whose right edge is not less than x, when
// the widths are laid out from 0; nullopt beyond the last column.
std::optional<int> columnAt(const std::vector<int>& widths, int x);

} // namespace orvane
