#pragma once
// The action requests of code reception: obtain a number, poll its SMS, release it, blacklist it
// and release every number of the account. Each wrapper sends one request with the client's
// token and returns the decoded answer; a failed transport looks like a refusal.
#include "protocol/PlatformClient.h"

#include <string>
#include <string_view>

namespace orvane {

struct PhoneQuery {
    std::string projectId;
    std::string phoneType; // with label; sent instead of vno when non-empty
    std::string label;     // sent as "phonetope", percent-encoded over its UTF-8 bytes
    std::string vno;       // "1" sends vno=1, any other non-empty text vno=0
    std::string matching;  // the region filter, sent when all three are non-empty
    std::string level;
    std::string location; // percent-encoded over its UTF-8 bytes
    std::string phone;    // a particular number, or empty
};

struct PhoneAnswer {
    std::string status;          // field 0; "1" is success
    std::string numberOrMessage; // the number, or the whole answer as the refusal message
    std::string location;        // field 2
    std::string fourth;          // field 3
    bool hasNumber = false;      // field 0 holds no "0" and field 1 is a number (digits only)
};

// The pairs of "?action=getPhone", in the order the platform expects.
Params phoneRequestParams(const PhoneQuery& query);
PhoneAnswer parsePhoneAnswer(std::string_view answer);
PhoneAnswer requestPhone(const PlatformClient& client, const PhoneQuery& query);

struct SmsAnswer {
    bool received = false;
    std::string message; // the SMS when received
    std::string answer;  // the whole answer otherwise
};

Params messageRequestParams(std::string_view projectId, std::string_view phone);
SmsAnswer parseMessageAnswer(std::string_view answer);
SmsAnswer requestMessage(const PlatformClient& client, std::string_view projectId, std::string_view phone);

// The answers of these three lose every "0|" and "1|".
std::string releaseNumber(const PlatformClient& client, std::string_view phone, std::string_view projectId);
// The same, false when the platform did not answer (transfer failed, server error): the number
// is still the account's then.
bool releaseAnswered(const PlatformClient& client, std::string_view phone, std::string_view projectId);
std::string blacklistNumber(const PlatformClient& client, std::string_view projectId, std::string_view phone);
bool blacklistAnswered(const PlatformClient& client, std::string_view projectId, std::string_view phone);
std::string releaseAllNumbers(const PlatformClient& client);

} // namespace orvane
