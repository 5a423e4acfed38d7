#pragma once
// A new platform account: the registration form, its checks in their order, the request and how
// its answer is read. Texts are GBK; lengths count bytes.
#include "protocol/Outcome.h"
#include "protocol/PlatformClient.h"

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

struct RegistrationForm {
    std::string type; // "普通用户" or "开发用户"
    std::string account;
    std::string password;
    std::string confirmation;
    std::string qq;
    std::string email;
    std::string question;
    std::string answer;
    std::string bankCard; // the bank fields are sent whatever the type, empty when never filled
    std::string payeeName;
    std::string bankBranch;
    std::string bankName;     // the bank last selected
    std::string verification; // the fixed four-character value agreed with the platform
};

// The e-mail rule: one "@" between two pieces, the second of which holds exactly one "." between
// two pieces (a piece after a final separator does not count).
bool isEmailAddress(std::string_view email);

// The first check the form fails, in the order account, verification value, password, its
// confirmation, QQ, e-mail, question, answer; nullopt when it may be sent.
FormCheck checkRegistration(const RegistrationForm& form);

// "?t=reg" with the form's values in the platform's order; the decoded answer.
std::string requestRegistration(const PlatformClient& client, const RegistrationForm& form);

// "-0", "-1", "-2", "-3" anywhere, in that order; then a "1" outside a negative code is success
// ("开通成功"); any other answer is the message itself, and an empty one (no answer) the network
// failure. No box has an icon.
Outcome registrationResult(std::string_view answer);

} // namespace orvane
