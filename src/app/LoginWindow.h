#pragma once
// The first window: prepares the settings file, fetches the server configuration (one retry),
// checks the client version, restores the remembered login and logs in (by the button, by Enter
// in the password box, or automatically 2 seconds after start). A successful login opens the
// MainWindow and closes this window.
//
// The configuration and login requests run on a worker; meanwhile the window takes no input and
// shows a busy cursor, and the steps go on in their order when the answer arrives.
#include <QPointer>
#include <QWidget>

#include "gui/BackgroundTask.h"
#include "gui/PageMessages.h"

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class LoginWindow;
}

namespace orvane {

class AppContext;
class MainWindow;
class PlatformClient;
class RegisterWindow;
class Timer;
struct ServerConfig;
struct LoginResult;

class LoginWindow final : public QWidget {
    Q_OBJECT
public:
    enum class Stage { Created, Starting, Ready, LoggingIn, Closed };

    explicit LoginWindow(AppContext& context, QWidget* parent = nullptr);
    ~LoginWindow() override;

    Stage stage() const { return stage_; }
    // The login routine: reads the boxes, checks the lengths, sends the login request.
    void login();

signals:
    // Start-up reached the Ready stage (the login form is usable).
    void ready();
    // A login succeeded; the MainWindow is open.
    void loggedIn(orvane::MainWindow* window);
    // The configuration named another version; the update window took over.
    void handedOverToUpdate(QWidget* updateWindow);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void startUp();
    void requestConfigurationOnceShown();
    void requestConfiguration(bool isRetry);
    void configurationArrived(const std::optional<ServerConfig>& config, bool isRetry);
    // The configuration names another version: the update window, or a message and the login.
    void offerUpdate();
    void finishStartUp();
    void loginAnswered(const LoginResult& result, const std::string& account, const std::string& password);
    // Runs request on a worker while the window takes no input, then continuation on the GUI thread.
    template <typename Result>
    void runBlocked(std::function<Result(const PlatformClient&)> request,
                    std::function<void(const Result&)> continuation);
    void setBlocked(bool blocked);
    // The account box when it is empty, else the password box: typing goes where it is wanted
    // and Enter logs in.
    void focusCredentials();
    void openRegistration();

    AppContext& context_;
    std::unique_ptr<Ui::LoginWindow> ui_;
    std::unique_ptr<Timer> autoLoginTimer_; // 时钟1
    Stage stage_ = Stage::Created;
    bool rememberFlag_ = false;
    bool autoLoginFlag_ = false;
    bool blocked_ = false;
    bool frameShown_ = false;               // the first frame is on the screen
    bool configurationDue_ = false;         // start-up has reached the configuration request
    QPointer<RegisterWindow> registration_; // while open, no automatic login
    PageMessages messages_;
    BackgroundTask request_; // last: stopped when its owner goes
};

} // namespace orvane
