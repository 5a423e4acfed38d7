#pragma once
// The API account name under which the user's own programs reach the code API: a new random name,
// its save request (proved by the security question and answer) and the answer rule.
#include "protocol/Outcome.h"
#include "protocol/PlatformClient.h"

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr std::size_t kApiAccountNameLength = 14;

// 14 characters; for each a class is drawn (digit, upper-case or lower-case letter), then a
// character of it, from libsodium's generator.
std::string drawApiAccountName();

// The new token of a save answer: "1" before the first "|" and a non-empty text after the last.
// Anything else is a failure and gives nullopt.
std::optional<std::string> savedApiToken(std::string_view answer);

// The question and answer as typed (GBK); they travel as LoginState::securityTextsAsTyped says.
struct ApiAccountProof {
    std::string question;
    std::string answer;
    bool asTyped = false;
};

// The new token when the platform took the name, and what to show. Success:
// "保存成功,请重新登录API获取Token"; otherwise "失败了，请重试"; both with the information icon.
using ApiAccountSave = OutcomeWith<std::string>;
// Sends the new name.
ApiAccountSave saveApiAccount(const PlatformClient& client, std::string_view newName,
                              const ApiAccountProof& proof);

} // namespace orvane
