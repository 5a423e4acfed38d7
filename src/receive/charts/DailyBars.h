#pragma once
// The chart of the statistics window, built as a module of its own (liborvane-charts) that the
// window loads when it opens: the client does not load Qt Charts and the OpenGL libraries it brings
// at start-up, nor at all while nobody looks at the statistics.
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QWidget;

namespace orvane {

// Two bars a day, oldest day first.
struct DailyBars {
    QString title;
    QString firstName;  // of the first bar of each day
    QString secondName; // of the second
    QStringList days;   // the days' labels
    std::vector<std::pair<int, int>> values;
};

inline constexpr const char* kChartModuleName = "orvane-charts";
inline constexpr const char* kMakeChartSymbol = "orvaneMakeChart";
inline constexpr const char* kShowBarsSymbol = "orvaneShowBars";
inline constexpr const char* kShownBarsSymbol = "orvaneShownBars";

} // namespace orvane

extern "C" {

// A new, empty chart view inside parent (which owns it).
using OrvaneMakeChart = QWidget* (*)(QWidget* parent);
// Shows bars in a view made by OrvaneMakeChart, in place of what it showed.
using OrvaneShowBars = void (*)(QWidget* chart, const orvane::DailyBars& bars);
// The values the view shows now, read back from its chart.
using OrvaneShownBars = void (*)(const QWidget* chart, std::vector<std::pair<int, int>>& values);
}
