#pragma once
// The logged-in account, filled by the login and read by every request afterwards. Texts are GBK.
#include "protocol/UserType.h"

#include <string>

namespace orvane {

struct LoginState {
    std::string account;
    std::string password; // in memory only; the settings file keeps it protected
    std::string apiAccount;
    std::string token;
    UserType userType = UserType::Other;
    std::string securityQuestion;
    std::string securityAnswer;
    // Texts a question change stored travel as typed from then on; those of a security check
    // travel as their UTF-8 escapes, as the check sent them.
    bool securityTextsAsTyped = false;
};

} // namespace orvane
