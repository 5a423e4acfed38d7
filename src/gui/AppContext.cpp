#include "gui/AppContext.h"

namespace orvane {

AppContext::AppContext(LocalStore& store_, MessageService& messages_, Clipboard& clipboard_, Sound& sound_,
                       Clock& clock_, PlatformConfig config_)
    : store(store_), messages(messages_), clipboard(clipboard_), sound(sound_), clock(clock_),
      config(std::move(config_)), process(currentProcess()), settings_(store_)
{
}

void AppContext::startSession(const Session& session)
{
    login = session.login;
    endpoints = session.endpoints;
}

PlatformClient AppContext::client() const
{
    return PlatformClient(endpoints, config.requestSalt,
                          Credentials{login.account, login.password, login.token});
}

} // namespace orvane
