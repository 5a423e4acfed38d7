#pragma once
// Export of all SMS records: page after page of "?u=getsms" with the filters the export started
// with, until a page brings no data, into one GBK text; whole records or phone numbers only.
#include "protocol/PlatformClient.h"
#include "protocol/UserMessage.h"
#include "records/RecordRequests.h"

#include <functional>
#include <string>
#include <string_view>

namespace orvane {

enum class SmsExportContent { WholeRecords, PhonesOnly };

// Why the page loop ended.
enum class SmsExportEnd {
    Complete,   // a page brought no data
    Cancelled,  // the user stopped it
    PageFailed, // a page brought nothing at all (an empty answer: the transport failed)
    PageLimit,  // the last page allowed still brought data
};

inline constexpr int kSmsExportPageLimit = 100000;

struct SmsExportResult {
    std::string text; // GBK
    int rows = 0;     // records written into text
    int pages = 0;    // pages that brought data
    SmsExportEnd end = SmsExportEnd::Complete;
};

// Called after each answer with the pages that brought data and the rows so far; returning
// false cancels (checked before the answer is looked at, so a request cut short by the cancel
// does not count as a failed page).
using SmsExportProgress = std::function<bool(int pages, int rows)>;

// filters.page is ignored: the export runs from page 1 to pageLimit.
SmsExportResult exportSmsRecords(const PlatformClient& client, const RecordFilters& filters,
                                 SmsExportContent content, const SmsExportProgress& progress,
                                 int pageLimit = kSmsExportPageLimit);

// The chosen name with "_all" appended, and ".txt" after that when the name holds ".txt" nowhere.
std::string smsExportFileName(std::string_view chosenName);

// The box after the file was written (written) or could not be (not written): "全部数据导出成功！"
// only for a complete export; an early end names the rows written and why.
UserMessage smsExportMessage(const SmsExportResult& result, bool written);

} // namespace orvane
