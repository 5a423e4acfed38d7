#pragma once
// "用户注册": creates a new platform account from the login window. The account type "开发用户"
// shows the bank fields; the form is checked in its order before the request is sent. A
// registration the platform accepts hands the account and password to the login window (signal
// registered) and closes this window.
#include <QWidget>

#include "gui/BackgroundTask.h"
#include "gui/PageMessages.h"

#include <memory>

namespace Ui {
class RegisterWindow;
}

namespace orvane {

class AppContext;
struct RegistrationForm;
struct Outcome;

class RegisterWindow final : public QWidget {
    Q_OBJECT
public:
    // A modal window of its own above parent, deleted when closed.
    explicit RegisterWindow(AppContext& context, QWidget* parent = nullptr);
    ~RegisterWindow() override;

signals:
    void registered(const QString& account, const QString& password);

private:
    void typeChosen(int index);
    RegistrationForm form() const;
    void submit();
    void answered(const Outcome& result, const RegistrationForm& form, TaskHold hold);

    AppContext& context_;
    std::unique_ptr<Ui::RegisterWindow> ui_;
    PageMessages messages_;
    BackgroundTask task_; // last: stopped when its owner goes
};

} // namespace orvane
