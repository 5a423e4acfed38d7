#include "receive/ui/StatisticsWindow.h"

#include <QDateTime>
#include <QLabel>
#include <QSaveFile>

#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/PageMessages.h"
#include "gui/RowTableModel.h"
#include "gui/WindowKeys.h"
#include "platform/gui/ModuleLibrary.h"
#include "receive/JournalStatistics.h"
#include "receive/NumberJournal.h"
#include "receive/charts/DailyBars.h"

#include "ui_StatisticsWindow.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace orvane {

namespace {

constexpr std::array<ListColumn, 6> kFigureColumns{{
    {"项目", 220},
    {"获取号码", 80},
    {"收到验证码", 90},
    {"成功率", 80},
    {"中位用时", 90},
    {"90%用时", 90},
}};

std::string figureText(const ProjectFigures& figures, int column)
{
    switch (column) {
    case 0:
        return "[" + figures.projectId + "]" + figures.projectName;
    case 1:
        return std::to_string(figures.obtained);
    case 2:
        return std::to_string(figures.received);
    case 3:
        return successRateText(figures.received, figures.obtained);
    case 4:
        return durationText(figures.medianSeconds);
    default:
        return durationText(figures.p90Seconds);
    }
}

// The local midnight that starts the day of the moment.
std::int64_t localDayStart(std::int64_t moment)
{
    const QDateTime local = QDateTime::fromSecsSinceEpoch(moment);
    return QDateTime(local.date(), QTime(0, 0)).toSecsSinceEpoch();
}

} // namespace

StatisticsWindow::StatisticsWindow(AppContext& context, std::string folder, WallClock now, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), folder_(std::move(folder)), now_(std::move(now)),
      ui_(std::make_unique<Ui::StatisticsWindow>()), messages_(context.messages(), this)
{
    ui_->setupUi(this);
    closeOnEscape(*this);
    figures_ = new RowTableModel<ProjectFigures>(kFigureColumns, figureText, ui_->统计列表);
    figures_->showIn(*ui_->统计列表);
    // Qt Charts is loaded with the first statistics window, not at start-up.
    const auto makeChart = loadModule(chartModule_, kChartModuleName)
                               ? reinterpret_cast<OrvaneMakeChart>(chartModule_.resolve(kMakeChartSymbol))
                               : nullptr;
    showBars_ = reinterpret_cast<OrvaneShowBars>(chartModule_.resolve(kShowBarsSymbol));
    shownBars_ = reinterpret_cast<OrvaneShownBars>(chartModule_.resolve(kShownBarsSymbol));
    if (makeChart != nullptr && showBars_ != nullptr && shownBars_ != nullptr) {
        chart_ = makeChart(ui_->图表容器);
        chart_->setObjectName(QStringLiteral("统计图表"));
        ui_->图表容器->layout()->addWidget(chart_);
    } else {
        ui_->图表容器->layout()->addWidget(
            new QLabel(QStringLiteral("图表组件缺失，无法显示图表"), ui_->图表容器));
    }
    connect(ui_->按钮_刷新统计, &QPushButton::clicked, this, [this] { refresh(); });
    connect(ui_->按钮_导出CSV, &QPushButton::clicked, this, &StatisticsWindow::chooseExportFile);
    refresh();
}

StatisticsWindow::~StatisticsWindow() = default;

bool StatisticsWindow::refresh()
{
    // The journal may be long: read and counted off the GUI thread.
    return refresh_.start(
        [this, folder = folder_, now = now_, todayStart = localDayStart(now_())](TaskRun& run) {
            const NumberJournal journal(folder, now);
            if (!journal.isOpen()) {
                run.post([this, hold = run.hold()] {
                    messages_.inform(QStringLiteral("收码记录暂时无法读取，请稍后刷新"), hold);
                });
                return;
            }
            const std::vector<JournalEntry> entries = journal.entries();
            run.post([this, figures = projectFigures(entries),
                      days = dailyFigures(entries, todayStart, kChartDays)]() mutable {
                show(std::move(figures), days);
            });
        },
        {.controls = {ui_->按钮_刷新统计}});
}

void StatisticsWindow::show(std::vector<ProjectFigures> figures, const std::vector<DayFigures>& days)
{
    figures_->replaceRows(std::move(figures));
    if (chart_ == nullptr) {
        return;
    }
    DailyBars bars;
    bars.title = QStringLiteral("最近%1天").arg(kChartDays);
    bars.firstName = QStringLiteral("获取号码");
    bars.secondName = QStringLiteral("收到验证码");
    for (const DayFigures& day : days) {
        bars.days << QDateTime::fromSecsSinceEpoch(day.dayStart).toString(QStringLiteral("MM-dd"));
        bars.values.emplace_back(day.obtained, day.received);
    }
    showBars_(chart_, bars);
}

std::vector<std::pair<int, int>> StatisticsWindow::chartValues() const
{
    std::vector<std::pair<int, int>> values;
    if (chart_ != nullptr) {
        shownBars_(chart_, values);
    }
    return values;
}

void StatisticsWindow::chooseExportFile()
{
    const QString suggested =
        QString::fromStdString((std::filesystem::path(folder_) / "收码记录.csv").string());
    const QString path = context_.files().saveFileName(this, QStringLiteral("导出CSV"),
                                                       QStringLiteral("CSV (*.csv)"), suggested);
    if (!path.isEmpty()) {
        exportTo(path);
    }
}

bool StatisticsWindow::exportTo(const QString& path)
{
    // The journal may be long: read and written off the GUI thread.
    return export_.start(
        [this, path, folder = folder_, now = now_, utcOffset = localUtcOffset(now_())](TaskRun& run) {
            const NumberJournal journal(folder, now);
            const std::string csv = journalCsv(journal.entries(), utcOffset);
            // Written whole or not at all, for the user alone; a journal that cannot be opened
            // just now gives no file rather than an empty one.
            QSaveFile file(path);
            const bool written =
                journal.isOpen() && file.open(QIODevice::WriteOnly) &&
                file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                file.write(csv.data(), static_cast<qint64>(csv.size())) == static_cast<qint64>(csv.size()) &&
                file.commit();
            run.post([this, written, hold = run.hold()] {
                messages_.inform(written ? QStringLiteral("导出成功") : QStringLiteral("导出失败"), hold);
            });
        },
        {.controls = {ui_->按钮_导出CSV}});
}

} // namespace orvane
