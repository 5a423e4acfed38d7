#pragma once
// "密保验证": asks for the account's security question and answer. Once the platform confirms
// them, SecurityCheckPassed is set for the rest of the run (see SecurityCheckPassed.h) and the
// user opens the guarded function again.
#include <QStringList>
#include <QWidget>

#include "gui/BackgroundTask.h"
#include "gui/PageMessages.h"

#include <memory>
#include <string>

namespace Ui {
class SecurityCheckWindow;
}

namespace orvane {

class AppContext;

class SecurityCheckWindow final : public QWidget {
    Q_OBJECT
public:
    // A window of its own above parent, deleted when closed.
    explicit SecurityCheckWindow(AppContext& context, QWidget* parent = nullptr);
    ~SecurityCheckWindow() override;

    // The entries of the question list, shared with the registration form.
    static QStringList questions();

signals:
    // The platform confirmed the question and answer; the window closes.
    void passed();

private:
    void confirm();
    void answered(bool accepted, const std::string& question, const std::string& answer, TaskHold hold);

    AppContext& context_;
    std::unique_ptr<Ui::SecurityCheckWindow> ui_;
    PageMessages messages_;
    BackgroundTask task_; // last: stopped when its owner goes
};

} // namespace orvane
