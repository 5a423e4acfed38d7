#pragma once
// "修改备注": changes the user's remark of one docking. Non-modal; the docking is named by its
// code, so a reload of the list while the window is open changes nothing for it.
#include <QWidget>

#include "gui/BackgroundTask.h"
#include "gui/PageMessages.h"

#include <functional>
#include <memory>
#include <string>

namespace Ui {
class DockingRemarkWindow;
}

namespace orvane {

class AppContext;
struct DockingRow;

class DockingRemarkWindow final : public QWidget {
    Q_OBJECT
public:
    // row: the docking as the list showed it at index rowIndex. parent: the docking page.
    // The docking code and the new remark (GBK), after a change, while the page lives.
    using Remarked = std::function<void(const std::string& code, const std::string& remark)>;
    // parent: the page that shows the outcome of a change that outlived this window.
    DockingRemarkWindow(AppContext& context, const DockingRow& row, int rowIndex, QWidget* parent,
                        Remarked onRemarked = {});
    ~DockingRemarkWindow() override;

private:
    void change();

    AppContext& context_;
    Remarked onRemarked_;
    std::unique_ptr<Ui::DockingRemarkWindow> ui_;
    PageMessages messages_;
    BackgroundTask remark_{this, context_}; // last: stopped when its owner goes
};

} // namespace orvane
