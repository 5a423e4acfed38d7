// The rows of the record lists cut from an answer. Input: one byte choosing the list, then the answer.
#include "records/RecordRows.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    if (size == 0)
        return 0;
    const RecordKind kinds[] = {RecordKind::Funds, RecordKind::Rebates, RecordKind::SmsRecords,
                                RecordKind::Withdrawals};
    const RecordKind kind = kinds[data[0] % 4];
    const std::string_view answer = fuzz::asText(data + 1, size - 1);

    const std::vector<std::string> pieces = answerPieces(answer);
    const std::vector<RecordRow> rows = recordRows(kind, pieces);
    fuzz::require(rows.size() <= pieces.size(), "a piece gives at most one row", answer);
    for (std::size_t at = 0; at < rows.size(); ++at) {
        // Column 0 is the row's position in the list, counted from 1.
        fuzz::require(!rows[at].cells.empty() && rows[at].cells[0] == std::to_string(at + 1),
                      "rows are numbered from 1", answer);
    }
    for (const std::string& piece : pieces)
        pieceFields(piece);
    return 0;
}
