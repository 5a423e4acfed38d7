#pragma once
// A test's own start state for a context, set through the context's named operations: an account
// as if a login had opened it, a configuration answer as if the start-up had received it, a
// process control that records what the client would do to itself.
#include "gui/AppContext.h"
#include "protocol/Session.h"

#include <utility>

namespace orvane::test {

// change edits a copy of the account; the context takes it over with its endpoints as they are.
template <typename Change> void changeLogin(AppContext& context, Change change)
{
    LoginState login = context.login();
    change(login);
    context.startSession(Session{std::move(login), context.endpoints()});
}

inline void useLogin(AppContext& context, LoginState login)
{
    changeLogin(context, [&](LoginState& taken) { taken = std::move(login); });
}

template <typename Change> void changeServerConfig(AppContext& context, Change change)
{
    ServerConfig config = context.serverConfig();
    change(config);
    context.takeServerConfig(config);
}

template <typename Change> void changeProcess(AppContext& context, Change change)
{
    ProcessControl process = context.process();
    change(process);
    context.replaceProcessForTest(std::move(process));
}

} // namespace orvane::test
