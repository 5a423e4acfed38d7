#pragma once
// The rules a new account's values follow, shared by the registration and the password change.
// Lengths count GBK bytes (a Chinese character counts 2).
#include "protocol/UserMessage.h"

#include <cstddef>
#include <string_view>

namespace orvane {

inline constexpr std::size_t kShortestPassword = 6;

// A password of at least 6 bytes equal to its confirmation; else the first failure's message.
FormCheck checkNewPassword(std::string_view password, std::string_view confirmation);

} // namespace orvane
