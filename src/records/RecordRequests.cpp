#include "records/RecordRequests.h"

#include "text/Text.h"

#include <cstdio>

namespace orvane {

std::string RecordDate::requestText() const
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

std::string RecordDate::displayText() const
{
    return std::to_string(year) + utf8ToGbk("年") + std::to_string(month) + utf8ToGbk("月") +
           std::to_string(day) + utf8ToGbk("日");
}

std::string_view recordQuery(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Funds:
        return "?t=money";
    case RecordKind::Rebates:
        return "?t=fanli";
    case RecordKind::SmsRecords:
        return "?u=getsms";
    case RecordKind::Statistics:
        return "?u=money";
    case RecordKind::Withdrawals:
        return "?t=getcarry";
    }
    return {};
}

Params recordParams(RecordKind kind, const Credentials& credentials, std::string_view key,
                    const RecordFilters& filters)
{
    Params params{{"zh", credentials.account}, {"mm", credentials.password}};
    switch (kind) {
    case RecordKind::Funds:
    case RecordKind::Rebates:
    case RecordKind::Statistics:
        params.push_back({"lx", filters.type});
        break;
    case RecordKind::SmsRecords:
        params.push_back({"sjh", filters.phone});
        break;
    case RecordKind::Withdrawals:
        break;
    }
    if (kind != RecordKind::Withdrawals) {
        params.push_back({"zxrq", filters.from.requestText()});
        params.push_back({"zdrq", filters.to.requestText()});
    }
    if (kind != RecordKind::Statistics) {
        params.push_back({"page", filters.page});
    }
    params.push_back({"key", std::string(key)});
    return params;
}

std::string requestRecords(const PlatformClient& client, RecordKind kind, const RecordFilters& filters)
{
    return client.form(RequestKind::ReadOnly, recordQuery(kind),
                       recordParams(kind, client.credentials(), client.key(), filters));
}

std::optional<std::string> requestRecordsAnswered(const PlatformClient& client, RecordKind kind,
                                                  const RecordFilters& filters)
{
    return client.formAnswered(RequestKind::ReadOnly, recordQuery(kind),
                               recordParams(kind, client.credentials(), client.key(), filters));
}

} // namespace orvane
