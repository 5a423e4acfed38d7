#include "account/PasswordChange.h"

#include "store/ClientSettings.h"

namespace orvane {

bool takeNewPassword(LoginState& login, ClientSettings& settings, const std::string& newPassword)
{
    login.password = newPassword;
    return settings.replaceRememberedPassword(login.account, newPassword);
}

} // namespace orvane
