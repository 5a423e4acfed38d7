#include "records/SmsExport.h"

#include "records/RecordRows.h"
#include "text/Text.h"

namespace orvane {

namespace {

void appendRecord(std::string& text, const std::vector<std::string>& fields, SmsExportContent content)
{
    if (content == SmsExportContent::PhonesOnly) {
        text += fields[1];
        text += "\r\n";
        return;
    }
    for (std::size_t field = 0; field < 5; ++field) {
        if (field > 0) {
            text += "----";
        }
        text += fields[field];
    }
    text += "\r\n\r\n";
}

std::string endReason(const SmsExportResult& result)
{
    switch (result.end) {
    case SmsExportEnd::Cancelled:
        return utf8ToGbk("导出已取消");
    case SmsExportEnd::PageFailed:
        return utf8ToGbk("第") + std::to_string(result.pages + 1) + utf8ToGbk("页获取失败");
    case SmsExportEnd::PageLimit:
        return utf8ToGbk("已达到") + std::to_string(kSmsExportPageLimit) + utf8ToGbk("页上限");
    case SmsExportEnd::Complete:
        break;
    }
    return {};
}

} // namespace

SmsExportResult exportSmsRecords(const PlatformClient& client, const RecordFilters& filters,
                                 SmsExportContent content, const SmsExportProgress& progress, int pageLimit)
{
    SmsExportResult result;
    RecordFilters pageFilters = filters;
    for (int page = 1; page <= pageLimit; ++page) {
        pageFilters.page = std::to_string(page);
        const std::string answer = requestRecords(client, RecordKind::SmsRecords, pageFilters);
        if (progress && !progress(result.pages, result.rows)) {
            result.end = SmsExportEnd::Cancelled;
            return result;
        }
        if (answer.empty()) {
            result.end = SmsExportEnd::PageFailed;
            return result;
        }
        const std::vector<std::string> pieces = answerPieces(answer);
        if (pieces.size() < 2) {
            result.end = SmsExportEnd::Complete;
            return result;
        }
        for (const std::string& piece : pieces) {
            const std::vector<std::string> fields = pieceFields(piece);
            if (fields.size() >= 5) {
                appendRecord(result.text, fields, content);
                ++result.rows;
            }
        }
        ++result.pages;
        if (progress && !progress(result.pages, result.rows)) {
            result.end = SmsExportEnd::Cancelled;
            return result;
        }
    }
    result.end = SmsExportEnd::PageLimit;
    return result;
}

std::string smsExportFileName(std::string_view chosenName)
{
    std::string name = std::string(chosenName) + "_all";
    if (chosenName.find(".txt") == std::string_view::npos) {
        name += ".txt";
    }
    return name;
}

UserMessage smsExportMessage(const SmsExportResult& result, bool written)
{
    if (!written) {
        return {utf8ToGbk("全部数据导出失败！"), MessageIcon::Information};
    }
    if (result.end == SmsExportEnd::Complete) {
        return {utf8ToGbk("全部数据导出成功！"), MessageIcon::Information};
    }
    return {utf8ToGbk("导出未完成（") + endReason(result) + utf8ToGbk("），已导出") +
                std::to_string(result.rows) + utf8ToGbk("条记录。"),
            MessageIcon::Information};
}

} // namespace orvane
