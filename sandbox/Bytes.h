#pragma once
// Byte-wise text edits for the sandbox's UTF-8 texts. (The client's text helpers work on GBK
// character boundaries, which do not fit UTF-8 bytes.)
#include <string>
#include <string_view>
#include <vector>

namespace orvane::sandbox {

std::string replaceBytes(std::string_view text, std::string_view from, std::string_view to);
// The pieces with separator between each two, as the answers' row and field markers join them.
std::string joinTexts(const std::vector<std::string>& pieces, std::string_view separator);

} // namespace orvane::sandbox
