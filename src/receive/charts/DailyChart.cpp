// The statistics chart module: Qt Charts behind the three functions of DailyBars.h.
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QValueAxis>

#include "receive/charts/DailyBars.h"

#include <algorithm>

extern "C" {

Q_DECL_EXPORT QWidget* orvaneMakeChart(QWidget* parent)
{
    auto* view = new QChartView(parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

Q_DECL_EXPORT void orvaneShowBars(QWidget* chart, const orvane::DailyBars& bars)
{
    auto* view = qobject_cast<QChartView*>(chart);
    if (view == nullptr) {
        return;
    }
    auto* first = new QBarSet(bars.firstName);
    auto* second = new QBarSet(bars.secondName);
    int highest = 0;
    for (const auto& [one, other] : bars.values) {
        *first << one;
        *second << other;
        highest = std::max({highest, one, other});
    }
    auto* series = new QBarSeries;
    series->append(first);
    series->append(second);
    auto* shown = new QChart;
    shown->addSeries(series);
    shown->setTitle(bars.title);
    auto* dayAxis = new QBarCategoryAxis;
    dayAxis->append(bars.days);
    shown->addAxis(dayAxis, Qt::AlignBottom);
    series->attachAxis(dayAxis);
    auto* countAxis = new QValueAxis;
    // Whole numbers on every tick: at most five steps, each a whole count.
    const int step = (std::max(highest, 1) + 4) / 5;
    const int steps = (std::max(highest, 1) + step - 1) / step;
    countAxis->setRange(0, step * steps);
    countAxis->setTickCount(steps + 1);
    countAxis->setLabelFormat(QStringLiteral("%d"));
    shown->addAxis(countAxis, Qt::AlignLeft);
    series->attachAxis(countAxis);
    shown->legend()->setAlignment(Qt::AlignBottom);
    QChart* old = view->chart();
    view->setChart(shown);
    delete old; // the view does not own a chart it gives up
}

Q_DECL_EXPORT void orvaneShownBars(const QWidget* chart, std::vector<std::pair<int, int>>& values)
{
    values.clear();
    const auto* view = qobject_cast<const QChartView*>(chart);
    const QList<QAbstractSeries*> series =
        view == nullptr ? QList<QAbstractSeries*>{} : view->chart()->series();
    const auto* bars = series.isEmpty() ? nullptr : qobject_cast<const QBarSeries*>(series.front());
    if (bars == nullptr || bars->count() != 2) {
        return;
    }
    const QList<QBarSet*> sets = bars->barSets();
    for (int day = 0; day < sets[0]->count(); ++day) {
        values.emplace_back(static_cast<int>(sets[0]->at(day)), static_cast<int>(sets[1]->at(day)));
    }
}
}
