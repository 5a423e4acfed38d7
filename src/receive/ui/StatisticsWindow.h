#pragma once
// "收码统计", opened from the menu "收码操作": per project the numbers obtained, the codes
// received, the success rate and the median and 90th-percentile time from number to code, a
// chart of the last days, and the export of the journal to CSV. Reads the journal file itself.
#include <QLibrary>
#include <QWidget>

#include "gui/BackgroundTask.h"
#include "gui/PageMessages.h"
#include "platform/WallClock.h"
#include "receive/charts/DailyBars.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ui {
class StatisticsWindow;
}

namespace orvane {

class AppContext;
struct DayFigures;
struct ProjectFigures;
template <typename Row> class RowTableModel;

class StatisticsWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kChartDays = 7;

    // folder: where the journal lives. now: seconds since 1970 (tests give their own).
    StatisticsWindow(AppContext& context, std::string folder, WallClock now, QWidget* parent = nullptr);
    ~StatisticsWindow() override;

    // Reads the journal again on a worker (刷新 disabled meanwhile) and shows its figures; the
    // window keeps what it showed and says so when the journal cannot be read just now. False
    // when a reading still runs.
    bool refresh();
    bool refreshRunning() const { return refresh_.isRunning(); }
    // Writes the journal as CSV to path on a worker (导出CSV disabled meanwhile), then reports
    // "导出成功" or "导出失败". False when an export still runs.
    bool exportTo(const QString& path);
    bool exportRunning() const { return export_.isRunning(); }
    // The bars of the chart, oldest day first: (obtained, received) per day.
    std::vector<std::pair<int, int>> chartValues() const;

private:
    void chooseExportFile();
    void show(std::vector<ProjectFigures> figures, const std::vector<DayFigures>& days);

    AppContext& context_;
    std::string folder_;
    WallClock now_;
    std::unique_ptr<Ui::StatisticsWindow> ui_;
    PageMessages messages_;
    RowTableModel<ProjectFigures>* figures_; // owned by the list
    QLibrary chartModule_;
    QWidget* chart_ = nullptr; // the module's chart view, owned by the chart container; none without it
    OrvaneShowBars showBars_ = nullptr;
    OrvaneShownBars shownBars_ = nullptr;
    BackgroundTask refresh_{this}; // last: stopped when the window goes
    BackgroundTask export_{this};
};

} // namespace orvane
