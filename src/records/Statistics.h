#pragma once
// The income and expense statistics: answer rows of amount and description, summed per project
// into the list "项目ID", "项目名称", "数量", "金额"; and the page's export text and file.
#include "records/RecordRequests.h"
#include "records/RecordRows.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Rows with exactly two fields (amount, description) in answer order. The description loses
// "使用了项目", "用户操作项目" and "获得提成。"; its project id is the text in its first "[...]"
// (empty without one). The first row of an id is listed with count "1" and its amount as sent;
// each later one adds 1 to the count and its amount, exactly, to the sum.
std::vector<RecordRow> aggregateStatistics(std::string_view answer);

// For each row: its position, then the four columns, joined by "--------------", and CR LF.
std::string statisticsExportText(const std::vector<RecordRow>& rows);
// <run directory>/Orvane用户端数据/收支明细/<from>-<to>.txt with the dates as "2020年2月1日".
std::filesystem::path statisticsExportPath(const std::filesystem::path& runDirectory, const RecordDate& from,
                                           const RecordDate& to);

} // namespace orvane
