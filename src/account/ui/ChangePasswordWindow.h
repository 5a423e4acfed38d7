#pragma once
// "修改密码": changes the platform password. The request proves itself with the question and
// answer of the last security check; on success the new password takes effect for every request
// that starts afterwards and replaces a remembered one. The window stays open.
#include <QWidget>

#include "gui/BackgroundTask.h"
#include "gui/PageMessages.h"

#include <memory>

namespace Ui {
class ChangePasswordWindow;
}

namespace orvane {

class AppContext;

class ChangePasswordWindow final : public QWidget {
    Q_OBJECT
public:
    explicit ChangePasswordWindow(AppContext& context, QWidget* parent = nullptr);
    ~ChangePasswordWindow() override;

private:
    void submit();

    AppContext& context_;
    std::unique_ptr<Ui::ChangePasswordWindow> ui_;
    PageMessages messages_;
    BackgroundTask task_; // last: stopped when its owner goes
};

} // namespace orvane
