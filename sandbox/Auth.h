#pragma once
// Who sends a request: the account of a keyed request (account, password and RequestKey) or of
// an action request's token. A request that fails these checks gets a refusal answer.
#include "Database.h"
#include "Wire.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::sandbox {

struct Account {
    std::string name;
    std::string apiAccount;
    std::string userType; // "普通用户", "开发用户" or "卡商用户"
    std::string status;   // "active", "frozen" or "review"
    std::string level;
    std::int64_t balanceCents = 0;
    bool takeCard = false; // take platform numbers when the dockings are empty
};

// Refusals of a request whose sender is not proven. Neither holds a "1", so no client test for
// success ("contains 1") mistakes them for one.
inline constexpr std::string_view kRefusedKey = "0|身份验证失败，请重新登录";
inline constexpr std::string_view kRefusedToken = "0|登录已失效，请重新登录";

std::optional<Account> findAccount(Connection& db, const std::string& name);
// The account and password match a stored account; frozen and reviewed accounts included.
std::optional<Account> accountByPassword(Connection& db, const std::string& name,
                                         const std::string& password);
// "zh", "mm" and "key" of the request: an active account, its password, and the RequestKey
// computed over the GBK bytes the client sent with the agreed salt.
std::optional<Account> accountByKey(Connection& db, const Pairs& params, std::string_view salt);
// "zh" and "mm" of a request that carries no key: an active account and its password.
std::optional<Account> accountByPasswordOnly(Connection& db, const Pairs& params);
// "token" of the request: a token issued at a login of an active account.
std::optional<Account> accountByToken(Connection& db, const Pairs& params);

// A fresh random token for account, valid from now on.
std::string issueToken(Connection& db, const std::string& account, std::int64_t now);

} // namespace orvane::sandbox
