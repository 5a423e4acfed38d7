#pragma once
// "查询对接码": finds the docking through which the account took a phone number. Modal; closes
// itself after each lookup.
#include <QWidget>

#include "gui/BackgroundTask.h"
#include "gui/PageMessages.h"

#include <memory>

namespace Ui {
class DockingLookupWindow;
}

namespace orvane {

class AppContext;

class DockingLookupWindow final : public QWidget {
    Q_OBJECT
public:
    // parent: the page that selects the docking found and shows the result.
    DockingLookupWindow(AppContext& context, QWidget* parent);
    ~DockingLookupWindow() override;

signals:
    void dockingFound(const QString& code);

private:
    void lookUp();

    AppContext& context_;
    std::unique_ptr<Ui::DockingLookupWindow> ui_;
    PageMessages messages_;
    BackgroundTask lookup_{this, context_}; // last: stopped when its owner goes
};

} // namespace orvane
