#pragma once
// Paging of a record list: a page box holding the current page as text (it starts "1"), the
// labels "<上一页" and "下一页>", and what an answer does to the list, the box and the labels.
// Fund details, SMS records and withdrawals need two pieces for data and move back a page with
// "没有数据了！"; rebates take one piece as data and name the from date when there is none.
#include "protocol/Outcome.h"
#include "records/RecordRequests.h"
#include "records/RecordRows.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// A failed query (no answer, or one that is no page) changes nothing below and shows no box; a
// success may show one.
struct PagedOutcome : Outcome {
    bool replaceRows = false; // the list is replaced by rows (else left as it is)
    std::vector<RecordRow> rows;
    std::string pageText; // the page box afterwards
    std::optional<bool> previousEnabled;
    std::optional<bool> nextEnabled;
};

// The answer to the query of sentPage (a page shorter than the platform's full page of 20 rows,
// 10 for rebates, is the last: "下一页>" is disabled then) (the page box's text the query took). kind is
// Funds, Rebates, SmsRecords or Withdrawals; from is the from date the query sent (rebates name it).
// No data moves the page box back one page, never below 1. A failed query changes nothing: list,
// page box and labels stay as they were. It failed when no answer came (nullopt), or the answer
// is a refusal ("0|..." or a negative code) or an HTML page (malformed). An empty answer is a page
// without data.
PagedOutcome pagedOutcome(RecordKind kind, const std::optional<std::string>& answer,
                          std::string_view sentPage, const RecordDate& from);

// Rebate answers lose a leading and then a trailing CR LF, and every line feed, white space and
// carriage return run, which joins lines across empty lines.
std::string cleanRebateAnswer(std::string_view answer);

// What a click on a paging label does: the page box's new text and whether the query runs, or a
// refusal and nothing else.
struct PageStep {
    std::string pageText;
    bool runQuery = false;
    FormCheck refusal;
};
PageStep previousPage(std::string_view pageText);
PageStep nextPage(std::string_view pageText);

} // namespace orvane
