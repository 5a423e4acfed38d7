#pragma once
// Figures from the journal of numbers for the statistics window, and the journal as CSV.
// Times are whole seconds; a day is 86 400 s from a local midnight the caller names.
#include "receive/NumberJournal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

struct ProjectFigures {
    std::string projectId;
    std::string projectName; // the latest name journaled for it (GBK), may be empty
    int obtained = 0;        // numbers obtained
    int received = 0;        // of those, numbers whose code came
    // Seconds from number to code over the received ones, by nearest rank; nullopt without any.
    std::optional<std::int64_t> medianSeconds;
    std::optional<std::int64_t> p90Seconds;
};

// One row per project, in the order the projects were first used.
std::vector<ProjectFigures> projectFigures(const std::vector<JournalEntry>& entries);

// "received / obtained" as a percentage with one decimal, rounded half up ("66.7%"); "-" for none.
std::string successRateText(int received, int obtained);
// "45秒", "1分05秒", "-" for none (GBK).
std::string durationText(std::optional<std::int64_t> seconds);

// The smallest value with at least percent of the values at or below it (nearest rank).
std::optional<std::int64_t> nearestRank(std::vector<std::int64_t> values, int percent);

struct DayFigures {
    std::int64_t dayStart = 0; // seconds since 1970 of the day's local midnight
    int obtained = 0;
    int received = 0;
};

// The last days days up to and including the one starting at todayStart, oldest first, each with
// the numbers obtained on it and how many of those received their code.
std::vector<DayFigures> dailyFigures(const std::vector<JournalEntry>& entries, std::int64_t todayStart,
                                     int days);

// The journal as CSV in GBK: a header, then one line per entry in journal order, CR LF after
// each line. Times are local ("2026-12-14 21:55:12", utcOffsetSeconds east of UTC), empty when
// none. Fields holding a comma, a quote or a line break are quoted; a field that a spreadsheet
// would run as a formula (=, +, -, @ first) gets a leading "'".
std::string journalCsv(const std::vector<JournalEntry>& entries, std::int64_t utcOffsetSeconds);

// The text of a state in the list's words (GBK): 等待中, 成功, 超时释放, 已释放, 已加黑.
std::string journalStateText(JournalState state);

// Seconds east of UTC of the machine's local time at the given moment.
std::int64_t localUtcOffset(std::int64_t at);

} // namespace orvane
