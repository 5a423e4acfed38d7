#pragma once
// The items of the receive tab's project box: "[" + id + "]" + name + "(" + unit price + ")",
// below a header line that counts them. The project id is read back from between the brackets.
#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

std::string projectChoiceText(std::string_view id, std::string_view name, std::string_view unitPrice);

// The text between the first "[" and the next "]" after it; empty when there is no such pair
// (the header line, for example).
std::string projectIdOf(std::string_view choiceText);

// "您共收藏了（" + n + ")个项目": the favourites header.
std::string favouritesHeader(std::size_t count);
// "找到相关项目（" + n + ")个": the keyword search header.
std::string searchHeader(std::size_t count);

} // namespace orvane
