#pragma once
// The logged-in account, filled by the login and read by every request afterwards. Texts are GBK.
#include <string>

namespace orvane {

struct LoginState {
    std::string account;
    std::string password; // in memory only; the settings file keeps it protected
    std::string apiAccount;
    std::string token;
    std::string userType; // "普通用户", "开发用户", "卡商用户" ... (GBK)
    std::string securityQuestion;
    std::string securityAnswer;
};

} // namespace orvane
