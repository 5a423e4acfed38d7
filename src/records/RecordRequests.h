#pragma once
// The five record requests of the account: fund details, rebates, SMS records, income and expense
// statistics and withdrawal records. Each is one keyed form request whose pairs stand in the order
// the platform expects; the answer is rows separated by "</br>", fields by "</td>".
#include "protocol/PlatformClient.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

enum class RecordKind { Funds, Rebates, SmsRecords, Statistics, Withdrawals };

// A day as the date boxes hold it.
struct RecordDate {
    int year = 2000;
    int month = 1;
    int day = 1;

    // "2020-02-01", as the requests carry it.
    std::string requestText() const;
    // "2020年2月1日" (GBK), as messages and file names show it.
    std::string displayText() const;
};

// What a query sends, taken from the view's controls once, when it starts.
struct RecordFilters {
    std::string type;  // the type list's entry (GBK); fund details, rebates, statistics
    RecordDate from;   // not sent for withdrawals
    RecordDate to;     // not sent for withdrawals
    std::string phone; // SMS records
    std::string page;  // the page box's text; not sent for statistics
};

// "?t=money", "?t=fanli", "?u=getsms", "?u=money", "?t=getcarry".
std::string_view recordQuery(RecordKind kind);
// The body's pairs, "key" last.
Params recordParams(RecordKind kind, const Credentials& credentials, std::string_view key,
                    const RecordFilters& filters);
// Sends the request and returns the decoded answer; empty when the transport failed.
std::string requestRecords(const PlatformClient& client, RecordKind kind, const RecordFilters& filters);
// The same, nullopt when the query failed (no answer, or HTTP 5xx).
std::optional<std::string> requestRecordsAnswered(const PlatformClient& client, RecordKind kind,
                                                  const RecordFilters& filters);

} // namespace orvane
