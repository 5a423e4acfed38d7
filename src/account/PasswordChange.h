#pragma once
// What a password change the platform accepted changes on this side: the account's password for
// every request that starts afterwards, and the remembered password, so that the next automatic
// login works.
#include "protocol/LoginState.h"

#include <string>

namespace orvane {

class ClientSettings;

// GUI thread. Sets the password of the login and, when the settings file remembers this account's
// password, replaces it there. False when the settings file could not be written.
bool takeNewPassword(LoginState& login, ClientSettings& settings, const std::string& newPassword);

} // namespace orvane
