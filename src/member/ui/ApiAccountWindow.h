#pragma once
// "查看/修改API账号": the API account name in force, its copy, and its replacement by a random
// name. A saved name brings a new token, which every request started afterwards uses.
#include <QDialog>

#include "gui/BackgroundTask.h"
#include "gui/PageMessages.h"
#include "member/ApiAccount.h"

#include <memory>

namespace Ui {
class ApiAccountWindow;
}

namespace orvane {

class AppContext;
class PageHost;
class TaskHold;

class ApiAccountWindow final : public QDialog {
    Q_OBJECT
public:
    ApiAccountWindow(AppContext& context, PageHost& host, QWidget* parent = nullptr);
    ~ApiAccountWindow() override;

private:
    void renew();
    void copy();
    // After a save, on the GUI thread, also when the window has closed meanwhile: the answer
    // carries the only token the platform accepts from then on.
    static void saved(AppContext& context, PageHost& host, ApiAccountWindow* window,
                      const PageMessages& messages, const std::string& name, const ApiAccountSave& save,
                      const TaskHold& hold);

    AppContext& context_;
    PageHost& host_;
    std::unique_ptr<Ui::ApiAccountWindow> ui_;
    PageMessages messages_;
    BackgroundTask save_{this, context_}; // last: stopped when its owner goes
};

} // namespace orvane
