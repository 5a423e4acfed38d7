#include "receive/NumberRequests.h"

#include "text/Text.h"

#include <algorithm>

namespace orvane {

namespace {

// Free texts of the number request go as percent escapes of every UTF-8 byte.
Param utf8Escaped(std::string name, std::string_view value)
{
    return {std::move(name), urlEncode(value, UrlSafe::EncodeAll, UrlBytes::Utf8), true};
}

std::string operationResult(std::string_view answer)
{
    return removeAll(removeAll(answer, "0|"), "1|");
}

// Success when field 0 holds no "0" and field 1 is non-empty.
bool isSuccessAnswer(const std::string& first, const std::string& second)
{
    return !contains(first, "0") && !second.empty();
}

bool isDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

Params phoneRequestParams(const PhoneQuery& query)
{
    Params params{{"sid", query.projectId}, tokenSlot(), {"qx", "1"}};
    if (!query.phoneType.empty()) {
        params.push_back({"phoneType", query.phoneType});
        params.push_back(utf8Escaped("phonetope", query.label));
    } else if (!query.vno.empty()) {
        params.push_back({"vno", query.vno == "1" ? "1" : "0"});
    }
    if (!query.matching.empty() && !query.level.empty() && !query.location.empty()) {
        params.push_back({"locationMatching", query.matching});
        params.push_back({"locationLevel", query.level});
        params.push_back(utf8Escaped("location", query.location));
    }
    if (!query.phone.empty()) {
        params.push_back({"phone", query.phone});
    }
    return params;
}

PhoneAnswer parsePhoneAnswer(std::string_view answer)
{
    PhoneAnswer result;
    std::string number;
    splitFields(answer, "|", {&result.status, &number, &result.location, &result.fourth});
    // "1||号码不足" or "1|号码池已空" names no number: a refusal like any other.
    if (isSuccessAnswer(result.status, number) && isDigits(number)) {
        result.hasNumber = true;
        result.numberOrMessage = std::move(number);
        return result;
    }
    result.location.clear();
    result.fourth.clear();
    result.numberOrMessage = std::string(answer.starts_with('"') ? answer.substr(1) : answer);
    return result;
}

PhoneAnswer requestPhone(const PlatformClient& client, const PhoneQuery& query)
{
    return parsePhoneAnswer(client.action(RequestKind::Changing, "getPhone", phoneRequestParams(query)));
}

Params messageRequestParams(std::string_view projectId, std::string_view phone)
{
    return {{"sid", std::string(projectId)}, {"phone", std::string(phone)}, tokenSlot(), {"author", ""}};
}

SmsAnswer parseMessageAnswer(std::string_view answer)
{
    std::string first, second;
    splitFields(answer, "|", {&first, &second});
    if (isSuccessAnswer(first, second)) {
        return {true, std::move(second), {}};
    }
    return {false, {}, std::string(answer)};
}

SmsAnswer requestMessage(const PlatformClient& client, std::string_view projectId, std::string_view phone)
{
    return parseMessageAnswer(
        client.action(RequestKind::ReadOnly, "getMessage", messageRequestParams(projectId, phone)));
}

std::string releaseNumber(const PlatformClient& client, std::string_view phone, std::string_view projectId)
{
    return operationResult(client.action(RequestKind::Changing, "cancelRecv",
                                         {{"phone", std::string(phone)}, {"sid", std::string(projectId)}}));
}

bool releaseAnswered(const PlatformClient& client, std::string_view phone, std::string_view projectId)
{
    return client
        .actionAnswered(RequestKind::Changing, "cancelRecv",
                        {{"phone", std::string(phone)}, {"sid", std::string(projectId)}})
        .has_value();
}

bool blacklistAnswered(const PlatformClient& client, std::string_view projectId, std::string_view phone)
{
    return client
        .actionAnswered(RequestKind::Changing, "addBlacklist",
                        {{"sid", std::string(projectId)}, {"phone", std::string(phone)}, tokenSlot()})
        .has_value();
}

std::string blacklistNumber(const PlatformClient& client, std::string_view projectId, std::string_view phone)
{
    return operationResult(
        client.action(RequestKind::Changing, "addBlacklist",
                      {{"sid", std::string(projectId)}, {"phone", std::string(phone)}, tokenSlot()}));
}

std::string releaseAllNumbers(const PlatformClient& client)
{
    return operationResult(client.action(RequestKind::Changing, "cancelAllRecv", {}));
}

} // namespace orvane
