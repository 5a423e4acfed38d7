#include "account/SecurityRequests.h"

#include "text/Text.h"

namespace orvane {

std::string requestSecurityCheck(const PlatformClient& client, std::string_view account,
                                 std::string_view password, std::string_view question,
                                 std::string_view answer)
{
    return client.form("?t=Securityvalidation", {{"zh", std::string(account)},
                                                 {"mm", std::string(password)},
                                                 utf8EscapedParam("mbwt", question),
                                                 utf8EscapedParam("mbda", answer)});
}

std::string requestSecurityChange(const PlatformClient& client, const SecurityProof& proof,
                                  std::string_view newQuestion, std::string_view newAnswer)
{
    return client.form("?t=Modifysecurity", {{"zh", proof.account},
                                             utf8EscapedParam("mbwt", proof.question),
                                             utf8EscapedParam("mbda", proof.answer),
                                             {"xmbwt", std::string(newQuestion)},
                                             {"xmbda", std::string(newAnswer)}});
}

std::string requestPasswordChange(const PlatformClient& client, const SecurityProof& proof,
                                  std::string_view newPassword, std::string_view confirmation)
{
    return client.form("?t=Modifypassword", {{"zh", proof.account},
                                             utf8EscapedParam("mbwt", proof.question),
                                             utf8EscapedParam("mbda", proof.answer),
                                             {"mm", std::string(newPassword)},
                                             {"mm1", std::string(confirmation)}});
}

} // namespace orvane
