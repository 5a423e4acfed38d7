#pragma once
// The security requests of the account: the security check and the two changes it guards. Form
// requests on the account API base, without the request key; each returns the decoded answer
// (empty when the transport failed). Questions and answers are GBK as typed; each request encodes
// them its own way.
#include "protocol/PlatformClient.h"

#include <string>
#include <string_view>

namespace orvane {

// What the platform knows the account by: the question and answer of the last security check.
struct SecurityProof {
    std::string account;
    std::string question;
    std::string answer;
    bool asTyped = false; // see LoginState::securityTextsAsTyped
};

// "?t=Securityvalidation": zh, mm, mbwt, mbda; question and answer as UTF-8 percent escapes
// (letters, digits, "-" and "." kept).
std::string requestSecurityCheck(const PlatformClient& client, std::string_view account,
                                 std::string_view password, std::string_view question,
                                 std::string_view answer);
// "?t=Modifysecurity": zh, mbwt, mbda (the proof), xmbwt, xmbda (the new ones, as typed).
std::string requestSecurityChange(const PlatformClient& client, const SecurityProof& proof,
                                  std::string_view newQuestion, std::string_view newAnswer);
// "?t=Modifypassword": zh, mbwt, mbda (the proof), mm, mm1.
std::string requestPasswordChange(const PlatformClient& client, const SecurityProof& proof,
                                  std::string_view newPassword, std::string_view confirmation);

} // namespace orvane
