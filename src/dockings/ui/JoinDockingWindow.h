#pragma once
// "加入专属对接": joins a dealer's docking by its code, optionally pausing the account's earlier
// dockings of the same project. Non-modal; closes itself after a successful join.
#include <QWidget>

#include "gui/BackgroundTask.h"
#include "gui/PageMessages.h"

#include <functional>
#include <memory>

namespace Ui {
class JoinDockingWindow;
}

namespace orvane {

class AppContext;

class JoinDockingWindow final : public QWidget {
    Q_OBJECT
public:
    // parent: the page that shows the messages of a join that closed this window, and with which
    // a join lives on when the window closes first. onJoined runs after a join while the page lives
    // (the docking list reloads).
    JoinDockingWindow(AppContext& context, QWidget* parent, std::function<void()> onJoined = {});
    ~JoinDockingWindow() override;

private:
    void joinClicked();
    void startJoin(const std::string& code, bool pauseOthers);

    AppContext& context_;
    std::function<void()> onJoined_;
    std::unique_ptr<Ui::JoinDockingWindow> ui_;
    PageMessages messages_;
    BackgroundTask join_{this, context_}; // last: stopped when its owner goes
};

} // namespace orvane
