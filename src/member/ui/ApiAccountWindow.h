#pragma once
// "查看/修改API账号": the API account name in force, its copy, and its replacement by a random
// name. A saved name brings a new token, which every request started afterwards uses.
#include <QDialog>

#include "gui/BackgroundTask.h"

#include <memory>

namespace Ui {
class ApiAccountWindow;
}

namespace orvane {

class AppContext;
class PageHost;
struct ApiAccountSave;

class ApiAccountWindow final : public QDialog {
    Q_OBJECT
public:
    ApiAccountWindow(AppContext& context, PageHost& host, QWidget* parent = nullptr);
    ~ApiAccountWindow() override;

    // Escape and the close button are ignored while a new name is being saved: its answer carries
    // the only token the platform accepts from then on.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void renew();
    void copy();
    void saved(const std::string& name, const ApiAccountSave& save, const TaskHold& hold);

    AppContext& context_;
    PageHost& host_;
    std::unique_ptr<Ui::ApiAccountWindow> ui_;
    BackgroundTask save_{this}; // last: its worker ends before the rest goes
};

} // namespace orvane
