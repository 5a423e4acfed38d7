#pragma once
// Page 5 "收支明细": income or expense between two dates, summed per project; the menu
// "收支明细导出" writes the list into the run directory's "Orvane用户端数据/收支明细/" and opens it.
#include "gui/BackgroundTask.h"
#include "gui/MainPage.h"
#include "gui/PageMessages.h"
#include "records/ui/RecordColumns.h"

#include <memory>

class QMenu;
class QPoint;

namespace Ui {
class StatisticsPage;
}

namespace orvane {

class StatisticsPage final : public MainPage {
    Q_OBJECT
public:
    StatisticsPage(AppContext& context, PageHost& host, QWidget* parent = nullptr);
    ~StatisticsPage() override;

    void query();
    // "导出本页收支明细".
    void exportPage();

private:
    void showMenu(const QPoint& position);

    std::unique_ptr<Ui::StatisticsPage> ui_;
    PageMessages messages_;
    RecordModel* model_;                  // owned by the list
    QMenu* menu_;                         // owned by the list
    BackgroundTask task_{this, context_}; // last: stopped when its owner goes
};

} // namespace orvane
