#pragma once
// "修改备注": changes the user's remark of one docking. Non-modal; the docking is named by its
// code, so a reload of the list while the window is open changes nothing for it.
#include <QWidget>

#include "gui/BackgroundTask.h"

#include <memory>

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
    DockingRemarkWindow(AppContext& context, const DockingRow& row, int rowIndex, QWidget* parent);
    ~DockingRemarkWindow() override;

signals:
    void remarkChanged(const QString& code, const QString& remark);

private:
    void change();

    AppContext& context_;
    std::unique_ptr<Ui::DockingRemarkWindow> ui_;
    BackgroundTask remark_{this}; // last: its worker ends before the rest goes
};

} // namespace orvane
