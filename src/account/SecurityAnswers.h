#pragma once
// How the account's security answers are read, and the checks of the change forms. Messages are
// GBK texts of the system's own.
#include "protocol/UserMessage.h"

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// The security check passed: the answer holds "yes" anywhere.
bool securityCheckAccepted(std::string_view answer);
// The message of a failed security check.
UserMessage securityCheckRefusal();

// The status word of an answer: the trimmed text before the first "|". "1" alone is a success,
// so a refusal text that merely contains a "1" is none.
std::string statusWord(std::string_view answer);

struct ChangeResult {
    bool changed = false;
    UserMessage message; // "修改成功了！" or the refusal
};
// The answer of a security-question or password change: "-1", then "-2" anywhere, then the status
// word "1"; anything else (an empty answer too) "未知错误".
ChangeResult changeResult(std::string_view answer);

// The checks of the two change forms, in their order; nullopt when the form may be sent.
std::optional<UserMessage> checkSecurityChange(std::string_view newQuestion, std::string_view newAnswer);
std::optional<UserMessage> checkPasswordChange(std::string_view password, std::string_view confirmation);

} // namespace orvane
