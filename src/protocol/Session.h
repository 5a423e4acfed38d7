#pragma once
// The logged-in session: the account as typed at an accepted login, the answer's fields and the
// endpoints every later request goes to. Built in one piece from the login answer, so a refused
// login leaves nothing of itself behind: no token, no moved account base.
#include "protocol/LoginState.h"
#include "protocol/PlatformClient.h"
#include "protocol/StartupRequests.h"

#include <optional>
#include <string_view>

namespace orvane {

struct Session {
    LoginState login;       // account, password, apiAccount, token, userType; no security answers yet
    ApiEndpoints endpoints; // the account base as the answer may have moved it

    Credentials credentials() const { return {login.account, login.password, login.token}; }
};

// The session an accepted answer opens for the login sent to endpoints; nullopt for every other
// outcome, whatever fields or base the answer carries.
std::optional<Session> sessionOf(const LoginResult& answer, std::string_view account,
                                 std::string_view password, const ApiEndpoints& endpoints);

// Sends the login through client and opens its session: requestLogin, then sessionOf with the
// client's endpoints.
std::optional<Session> logIn(const PlatformClient& client, std::string_view account,
                             std::string_view password, std::string_view selection);

} // namespace orvane
