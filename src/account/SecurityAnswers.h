#pragma once
// How the account's security answers are read, and the checks of the change forms. Messages are
// GBK texts of the system's own.
#include "protocol/Outcome.h"

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// The security check passed: the answer holds "yes" anywhere.
bool securityCheckAccepted(std::string_view answer);
// The message of a failed security check.
UserMessage securityCheckRefusal();

// What registration and the changes take as success once their refusal codes are ruled out: the
// answer contains "1" and is no negative code.
bool answerMeansSuccess(std::string_view answer);

// The answer of a security-question or password change: "-1", then "-2" anywhere, then "1"
// anywhere outside a negative code ("修改成功了！"); anything else (an empty answer too) "未知错误".
// No box has an icon.
Outcome changeResult(std::string_view answer);

// The checks of the security-question change form, in their order; nullopt when the form may be
// sent. The password change form is checked as a new password is (checkNewPassword).
FormCheck checkSecurityChange(std::string_view newQuestion, std::string_view newAnswer);

} // namespace orvane
