#pragma once
// Logs a client context in the way the login window does: one session from the login answer.
#include "gui/AppContext.h"
#include "protocol/Session.h"

#include <optional>
#include <string_view>

namespace orvane::test {

// Takes over session when there is one; false, with the context unchanged, when the login was refused.
inline bool startSession(AppContext& context, const std::optional<Session>& session)
{
    if (session) {
        context.startSession(*session);
    }
    return session.has_value();
}

// Sends the login to the context's endpoints and takes over its session.
inline bool logIn(AppContext& context, std::string_view account, std::string_view password,
                  std::string_view selection = {})
{
    return startSession(context, orvane::logIn(context.client(), account, password, selection));
}

// The same without a server, as if the platform had answered the login with answer.
inline bool logInWithAnswer(AppContext& context, std::string_view answer, std::string_view account,
                            std::string_view password)
{
    return startSession(context, sessionOf(parseLoginAnswer(answer), account, password, context.endpoints()));
}

} // namespace orvane::test
