#include "protocol/Session.h"

namespace orvane {

std::optional<Session> sessionOf(const LoginResult& answer, std::string_view account,
                                 std::string_view password, const ApiEndpoints& endpoints)
{
    if (answer.outcome != LoginOutcome::Accepted) {
        return std::nullopt;
    }
    Session session;
    session.login.account = account;
    session.login.password = password;
    session.login.apiAccount = answer.apiAccount;
    session.login.token = answer.token;
    session.login.userType = userTypeOf(answer.userType);
    session.endpoints = endpoints;
    applyLoginBase(session.endpoints, answer);
    return session;
}

std::optional<Session> logIn(const PlatformClient& client, std::string_view account,
                             std::string_view password, std::string_view selection)
{
    return sessionOf(requestLogin(client, account, password, selection), account, password,
                     client.endpoints());
}

} // namespace orvane
