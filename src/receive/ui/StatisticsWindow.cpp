#include "receive/ui/StatisticsWindow.h"

#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/PageMessages.h"
#include "gui/RowTableModel.h"
#include "receive/JournalStatistics.h"
#include "receive/NumberJournal.h"

#include "ui_StatisticsWindow.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QFileDialog>
#include <QSaveFile>
#include <QValueAxis>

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

StatisticsWindow::StatisticsWindow(AppContext& context, std::string folder, std::function<std::int64_t()> now,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), folder_(std::move(folder)), now_(std::move(now)),
      ui_(std::make_unique<Ui::StatisticsWindow>()),
      messages_(std::make_unique<PageMessages>(context.messages, this))
{
    ui_->setupUi(this);
    figures_ = new RowTableModel<ProjectFigures>(kFigureColumns, figureText, ui_->统计列表);
    figures_->showIn(*ui_->统计列表);
    chart_ = new QChartView(ui_->图表容器);
    chart_->setObjectName(QStringLiteral("统计图表"));
    chart_->setRenderHint(QPainter::Antialiasing);
    ui_->图表容器->layout()->addWidget(chart_);
    connect(ui_->按钮_刷新统计, &QPushButton::clicked, this, &StatisticsWindow::refresh);
    connect(ui_->按钮_导出CSV, &QPushButton::clicked, this, &StatisticsWindow::chooseExportFile);
    refresh();
}

StatisticsWindow::~StatisticsWindow() = default;

void StatisticsWindow::refresh()
{
    const std::vector<JournalEntry> entries = NumberJournal(folder_).entries();
    figures_->replaceRows(projectFigures(entries));

    const std::vector<DayFigures> days = dailyFigures(entries, localDayStart(now_()), kChartDays);
    auto* obtained = new QBarSet(QStringLiteral("获取号码"));
    auto* received = new QBarSet(QStringLiteral("收到验证码"));
    QStringList labels;
    int highest = 0;
    for (const DayFigures& day : days) {
        *obtained << day.obtained;
        *received << day.received;
        highest = std::max(highest, day.obtained);
        labels << QDateTime::fromSecsSinceEpoch(day.dayStart).toString(QStringLiteral("MM-dd"));
    }
    auto* series = new QBarSeries;
    series->append(obtained);
    series->append(received);
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(QStringLiteral("最近%1天").arg(kChartDays));
    auto* dayAxis = new QBarCategoryAxis;
    dayAxis->append(labels);
    chart->addAxis(dayAxis, Qt::AlignBottom);
    series->attachAxis(dayAxis);
    auto* countAxis = new QValueAxis;
    // Whole numbers on every tick: at most five steps, each a whole count.
    const int step = (std::max(highest, 1) + 4) / 5;
    const int steps = (std::max(highest, 1) + step - 1) / step;
    countAxis->setRange(0, step * steps);
    countAxis->setTickCount(steps + 1);
    countAxis->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(countAxis, Qt::AlignLeft);
    series->attachAxis(countAxis);
    chart->legend()->setAlignment(Qt::AlignBottom);
    QChart* old = chart_->chart();
    chart_->setChart(chart);
    delete old; // the view does not own a chart it gives up
}

std::vector<std::pair<int, int>> StatisticsWindow::chartValues() const
{
    std::vector<std::pair<int, int>> values;
    const auto series = chart_->chart()->series();
    auto* bars = series.isEmpty() ? nullptr : qobject_cast<QBarSeries*>(series.front());
    if (bars == nullptr || bars->count() != 2) {
        return values;
    }
    for (int day = 0; day < bars->barSets()[0]->count(); ++day) {
        values.emplace_back(static_cast<int>(bars->barSets()[0]->at(day)),
                            static_cast<int>(bars->barSets()[1]->at(day)));
    }
    return values;
}

void StatisticsWindow::chooseExportFile()
{
    const QString suggested =
        QString::fromStdString((std::filesystem::path(folder_) / "收码记录.csv").string());
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出CSV"), suggested,
                                                      QStringLiteral("CSV (*.csv)"));
    if (!path.isEmpty()) {
        exportTo(path);
    }
}

bool StatisticsWindow::exportTo(const QString& path)
{
    const std::vector<JournalEntry> entries = NumberJournal(folder_).entries();
    const std::string csv = journalCsv(entries, localUtcOffset(now_()));
    // Written whole or not at all.
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) &&
        file.write(csv.data(), static_cast<qint64>(csv.size())) == static_cast<qint64>(csv.size()) &&
        file.commit();
    messages_->inform(written ? QStringLiteral("导出成功") : QStringLiteral("导出失败"));
    return written;
}

} // namespace orvane
