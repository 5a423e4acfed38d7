#pragma once
// "加入专属对接": joins a dealer's docking by its code, optionally pausing the account's earlier
// dockings of the same project. Non-modal; closes itself after a successful join.
#include <QWidget>

#include "gui/BackgroundTask.h"

#include <memory>

namespace Ui {
class JoinDockingWindow;
}

namespace orvane {

class AppContext;

class JoinDockingWindow final : public QWidget {
    Q_OBJECT
public:
    // parent: the page that shows the messages of a join that closed this window.
    JoinDockingWindow(AppContext& context, QWidget* parent);
    ~JoinDockingWindow() override;

signals:
    // The docking was joined: the docking list reloads.
    void joined();

private:
    void joinClicked();
    void startJoin(const std::string& code, bool pauseOthers);

    AppContext& context_;
    std::unique_ptr<Ui::JoinDockingWindow> ui_;
    BackgroundTask join_{this}; // last: its worker ends before the rest goes
};

} // namespace orvane
