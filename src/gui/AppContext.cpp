#include "gui/AppContext.h"

namespace orvane {

AppContext::AppContext(LocalStore& store, MessageService& messages, Clipboard& clipboard, Sound& sound,
                       Clock& clock, PlatformConfig config)
    : messages_(messages), store_(store), clipboard_(clipboard), sound_(sound), clock_(clock),
      config_(std::move(config)), process_(currentProcess()), settings_(store)
{
}

void AppContext::startSession(const Session& session)
{
    login_ = session.login;
    endpoints_ = session.endpoints;
}

void AppContext::takeSecurityTexts(std::string question, std::string answer, bool asTyped)
{
    login_.securityQuestion = std::move(question);
    login_.securityAnswer = std::move(answer);
    login_.securityTextsAsTyped = asTyped;
}

void AppContext::takeApiAccount(std::string apiAccount, std::string token)
{
    login_.apiAccount = std::move(apiAccount);
    login_.token = std::move(token);
}

bool AppContext::takeNewPassword(const std::string& password)
{
    login_.password = password;
    return settings_.replaceRememberedPassword(login_.account, password);
}

void AppContext::setMainWindow(QWidget* window, PageHost* host)
{
    mainWindow_ = window;
    mainHost_ = host;
}

void AppContext::recordDialogsForTest()
{
    files_.setMode(FileChooser::Mode::Recorded);
    desktop_.setMode(DesktopOpener::Mode::Recorded);
}

PlatformClient AppContext::client() const
{
    return PlatformClient(endpoints_, config_.requestSalt,
                          Credentials{login_.account, login_.password, login_.token});
}

} // namespace orvane
