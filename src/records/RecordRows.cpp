#include "records/RecordRows.h"

#include "text/Text.h"

namespace orvane {

namespace {

// The fields a list shows, by their 0-based place in the piece, and how many a piece needs.
struct RowShape {
    std::vector<std::size_t> shown;
    std::size_t fields;
    bool exact;
    std::size_t emptyColumns; // columns after the shown ones that stay empty
};

RowShape shapeOf(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Funds:
        return {{0, 1, 2, 3}, 4, true, 0};
    case RecordKind::Rebates:
        // "说明" field 4, "金额" field 2, "时间" field 3; field 1 is not shown.
        return {{3, 1, 2}, 4, true, 0};
    case RecordKind::SmsRecords:
        return {{0, 1, 2, 3, 4}, 5, false, 0};
    case RecordKind::Withdrawals:
        // "交易号" stays empty.
        return {{0, 1, 2, 3, 4, 5}, 6, false, 1};
    case RecordKind::Statistics:
        break;
    }
    return {{}, 0, false, 0};
}

} // namespace

std::vector<std::string> answerPieces(std::string_view answer)
{
    return splitText(answer, "</br>");
}

std::vector<std::string> pieceFields(std::string_view piece)
{
    return splitText(piece, "</td>");
}

std::optional<RecordRow> recordRow(RecordKind kind, std::string_view piece, int position)
{
    const RowShape shape = shapeOf(kind);
    const std::vector<std::string> fields = pieceFields(piece);
    const bool fits = shape.exact ? fields.size() == shape.fields : fields.size() >= shape.fields;
    if (shape.fields == 0 || !fits) {
        return std::nullopt;
    }
    RecordRow row;
    row.cells.push_back(std::to_string(position));
    for (std::size_t field : shape.shown) {
        row.cells.push_back(fields[field]);
    }
    row.cells.resize(row.cells.size() + shape.emptyColumns);
    return row;
}

std::vector<RecordRow> recordRows(RecordKind kind, const std::vector<std::string>& pieces)
{
    std::vector<RecordRow> rows;
    for (const std::string& piece : pieces) {
        if (auto row = recordRow(kind, piece, static_cast<int>(rows.size()) + 1)) {
            rows.push_back(std::move(*row));
        }
    }
    return rows;
}

} // namespace orvane
