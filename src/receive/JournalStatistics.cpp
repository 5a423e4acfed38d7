#include "receive/JournalStatistics.h"

#include "text/Text.h"

#include <algorithm>
#include <ctime>
#include <map>

namespace orvane {

namespace {

constexpr std::int64_t kDaySeconds = 86400;

std::string twoDigits(std::int64_t value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// Days since 1970-01-01 to a civil date (Howard Hinnant's algorithm).
std::string dateTimeText(std::int64_t seconds)
{
    std::int64_t days = seconds / kDaySeconds;
    std::int64_t rest = seconds % kDaySeconds;
    if (rest < 0) {
        rest += kDaySeconds;
        --days;
    }
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return std::to_string(year) + "-" + twoDigits(month) + "-" + twoDigits(day) + " " +
           twoDigits(rest / 3600) + ":" + twoDigits(rest % 3600 / 60) + ":" + twoDigits(rest % 60);
}

std::string csvField(std::string text)
{
    if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos) {
        text.insert(0, "'");
    }
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    return "\"" + replaceAll(text, "\"", "\"\"") + "\"";
}

} // namespace

std::optional<std::int64_t> nearestRank(std::vector<std::int64_t> values, int percent)
{
    if (values.empty()) {
        return std::nullopt;
    }
    std::sort(values.begin(), values.end());
    // The rank is ceil(percent / 100 * n), at least 1.
    const std::size_t rank =
        std::max<std::size_t>(1, (static_cast<std::size_t>(percent) * values.size() + 99) / 100);
    return values[std::min(rank, values.size()) - 1];
}

std::vector<ProjectFigures> projectFigures(const std::vector<JournalEntry>& entries)
{
    std::vector<ProjectFigures> figures;
    std::map<std::string, std::size_t> index;
    std::map<std::string, std::vector<std::int64_t>> durations;
    for (const JournalEntry& entry : entries) {
        const auto [at, added] = index.try_emplace(entry.projectId, figures.size());
        if (added) {
            figures.push_back({entry.projectId, {}, 0, 0, {}, {}});
        }
        ProjectFigures& project = figures[at->second];
        if (!entry.projectName.empty()) {
            project.projectName = entry.projectName;
        }
        ++project.obtained;
        if (entry.state == JournalState::Received) {
            ++project.received;
            durations[entry.projectId].push_back(
                std::max<std::int64_t>(0, entry.receivedAt - entry.obtainedAt));
        }
    }
    for (ProjectFigures& project : figures) {
        project.medianSeconds = nearestRank(durations[project.projectId], 50);
        project.p90Seconds = nearestRank(durations[project.projectId], 90);
    }
    return figures;
}

std::string successRateText(int received, int obtained)
{
    if (obtained <= 0) {
        return "-";
    }
    // Tenths of a percent, rounded half up, in integers.
    const long long tenths = (static_cast<long long>(received) * 2000 + obtained) / (2LL * obtained);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
}

std::string durationText(std::optional<std::int64_t> seconds)
{
    if (!seconds) {
        return "-";
    }
    if (*seconds < 60) {
        return std::to_string(*seconds) + utf8ToGbk("秒");
    }
    return std::to_string(*seconds / 60) + utf8ToGbk("分") + twoDigits(*seconds % 60) + utf8ToGbk("秒");
}

std::vector<DayFigures> dailyFigures(const std::vector<JournalEntry>& entries, std::int64_t todayStart,
                                     int days)
{
    std::vector<DayFigures> figures;
    if (days <= 0) {
        return figures;
    }
    const std::int64_t first = todayStart - static_cast<std::int64_t>(days - 1) * kDaySeconds;
    for (int day = 0; day < days; ++day) {
        figures.push_back({first + day * kDaySeconds, 0, 0});
    }
    for (const JournalEntry& entry : entries) {
        if (entry.obtainedAt < first || entry.obtainedAt >= todayStart + kDaySeconds) {
            continue;
        }
        DayFigures& day = figures[static_cast<std::size_t>((entry.obtainedAt - first) / kDaySeconds)];
        ++day.obtained;
        day.received += entry.state == JournalState::Received ? 1 : 0;
    }
    return figures;
}

std::string journalStateText(JournalState state)
{
    switch (state) {
    case JournalState::Waiting:
        return utf8ToGbk("等待中");
    case JournalState::Received:
        return utf8ToGbk("成功");
    case JournalState::TimedOut:
        return utf8ToGbk("超时释放");
    case JournalState::Released:
        return utf8ToGbk("已释放");
    case JournalState::Blacklisted:
        break;
    }
    return utf8ToGbk("已加黑");
}

std::string journalCsv(const std::vector<JournalEntry>& entries, std::int64_t utcOffsetSeconds)
{
    std::string csv = utf8ToGbk("项目ID,项目名称,手机号,状态,获取时间,验证码,收到时间") + "\r\n";
    for (const JournalEntry& entry : entries) {
        const std::string received =
            entry.receivedAt > 0 ? dateTimeText(entry.receivedAt + utcOffsetSeconds) : std::string();
        for (const std::string& field :
             {csvField(entry.projectId), csvField(entry.projectName), csvField(entry.phone),
              journalStateText(entry.state), dateTimeText(entry.obtainedAt + utcOffsetSeconds),
              csvField(entry.code), received}) {
            csv += field + ",";
        }
        csv.back() = '\r';
        csv += "\n";
    }
    return csv;
}

std::int64_t localUtcOffset(std::int64_t at)
{
    const std::time_t moment = static_cast<std::time_t>(at);
    std::tm local{};
    if (localtime_r(&moment, &local) == nullptr) {
        return 0;
    }
    return local.tm_gmtoff;
}

} // namespace orvane
