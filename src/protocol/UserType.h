#pragma once
// The account types the login answer names, read once where the answer arrives.
#include <string_view>

namespace orvane {

enum class UserType {
    Other,     // any other text, and before a login
    Ordinary,  // "普通用户"
    Developer, // "开发用户"
    Dealer,    // "卡商用户"
};

// The type a login answer's text (GBK) names.
UserType userTypeOf(std::string_view gbk);

} // namespace orvane
