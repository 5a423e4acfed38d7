#pragma once
// Cutting a text out from between two markers, as the project id is cut from a project choice
// and the poll count from a status text.
#include <string>
#include <string_view>

namespace orvane {

// The text between the first open and the next close after it; empty when there is no such pair.
// Searches match at GBK character boundaries only.
std::string textBetween(std::string_view text, std::string_view open, std::string_view close);

} // namespace orvane
