#pragma once
// WeChat OpenID bindings. A client asks to bind ("set"), the user scans the broker's QR code, the
// broker hands the OpenID to the platform's return page, and the client polls ("query") until the
// binding is confirmed: bound after the latest "set".
#include "Database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::sandbox {

// Records a "set" request: the binding is unconfirmed until the next bind.
void requestBinding(Connection& db, const std::string& account, std::int64_t now);
// Binds openid to the account (replacing an earlier one).
void bindOpenId(Connection& db, const std::string& account, const std::string& openid, std::int64_t now);
// The account's OpenID, confirmed or not; nullopt when none was ever bound.
std::optional<std::string> boundOpenId(Connection& db, const std::string& account);
bool bindingConfirmed(Connection& db, const std::string& account);
// 1 to 64 ASCII letters, digits, "-" or "_".
bool isOpenId(std::string_view text);
// A fresh OpenID in WeChat's shape: "o" and 27 letters or digits.
std::string newOpenId();

} // namespace orvane::sandbox
