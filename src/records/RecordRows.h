#pragma once
// Answer rows of the record lists. A row is the texts of its list's columns (GBK); column 0 is
// the row's 1-based position in the list.
#include "records/RecordRequests.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

struct RecordRow {
    std::vector<std::string> cells;

    bool operator==(const RecordRow&) const = default;
};

// The row one answer piece gives at position, or nullopt when its field count does not fit the
// list (fund details and rebates exactly 4, SMS records at least 5, withdrawals at least 6).
// Statistics rows are aggregated instead (Statistics.h).
std::optional<RecordRow> recordRow(RecordKind kind, std::string_view piece, int position);
// The rows of the pieces that fit, numbered from 1.
std::vector<RecordRow> recordRows(RecordKind kind, const std::vector<std::string>& pieces);

// The pieces of an answer: its text between "</br>" markers.
std::vector<std::string> answerPieces(std::string_view answer);
// The fields of a piece: its text between "</td>" markers.
std::vector<std::string> pieceFields(std::string_view piece);

} // namespace orvane
