#include "records/Statistics.h"

#include "text/IntegerText.h"
#include "text/Money.h"
#include "text/Text.h"

namespace orvane {

namespace {

enum Column { Position = 0, ProjectId = 1, Description = 2, Count = 3, Amount = 4 };

// A text that is no amount counts as nothing.
Money amountOf(std::string_view text)
{
    return parseSignedMoney(text).value_or(Money());
}

std::string cleanDescription(std::string_view text)
{
    std::string description(text);
    for (const char* word : {"使用了项目", "用户操作项目", "获得提成。"}) {
        description = removeAll(description, utf8ToGbk(word));
    }
    return description;
}

} // namespace

std::vector<RecordRow> aggregateStatistics(std::string_view answer)
{
    std::vector<RecordRow> rows;
    for (const std::string& piece : answerPieces(answer)) {
        const std::vector<std::string> fields = pieceFields(piece);
        if (fields.size() != 2) {
            continue;
        }
        std::string description = cleanDescription(fields[1]);
        std::string projectId = textBetween(description, "[", "]");
        bool found = false;
        for (RecordRow& row : rows) {
            if (row.cells[ProjectId] == projectId) {
                row.cells[Count] = std::to_string(readInteger(row.cells[Count]) + 1);
                row.cells[Amount] = (amountOf(row.cells[Amount]) + amountOf(fields[0])).text();
                found = true;
                break;
            }
        }
        if (!found) {
            rows.push_back({{std::to_string(rows.size() + 1), std::move(projectId), std::move(description),
                             "1", fields[0]}});
        }
    }
    return rows;
}

std::string statisticsExportText(const std::vector<RecordRow>& rows)
{
    std::string text;
    int position = 0;
    for (const RecordRow& row : rows) {
        text += std::to_string(++position);
        for (int column = ProjectId; column <= Amount; ++column) {
            text += "--------------";
            text += row.cells[static_cast<std::size_t>(column)];
        }
        text += "\r\n";
    }
    return text;
}

std::filesystem::path statisticsExportPath(const std::filesystem::path& runDirectory, const RecordDate& from,
                                           const RecordDate& to)
{
    const std::string nameUtf8 = gbkToUtf8(from.displayText() + "-" + to.displayText()) + ".txt";
    return runDirectory / "Orvane用户端数据" / "收支明细" / nameUtf8;
}

} // namespace orvane
