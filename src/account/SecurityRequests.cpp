#include "account/SecurityRequests.h"

#include "api/Text.h"

namespace orvane {

namespace {

// The security texts travel as percent escapes of their UTF-8 bytes, which the platform reads
// back as UTF-8.
Param utf8Escaped(std::string name, std::string_view value)
{
    return {std::move(name), urlEncode(value, UrlSafe::KeepSafe, UrlBytes::Utf8), true};
}

} // namespace

std::string requestSecurityCheck(const PlatformClient& client, std::string_view account,
                                 std::string_view password, std::string_view question,
                                 std::string_view answer)
{
    return client.form("?t=Securityvalidation", {{"zh", std::string(account)},
                                                 {"mm", std::string(password)},
                                                 utf8Escaped("mbwt", question),
                                                 utf8Escaped("mbda", answer)});
}

std::string requestSecurityChange(const PlatformClient& client, const SecurityProof& proof,
                                  std::string_view newQuestion, std::string_view newAnswer)
{
    return client.form("?t=Modifysecurity", {{"zh", proof.account},
                                             utf8Escaped("mbwt", proof.question),
                                             utf8Escaped("mbda", proof.answer),
                                             {"xmbwt", std::string(newQuestion)},
                                             {"xmbda", std::string(newAnswer)}});
}

std::string requestPasswordChange(const PlatformClient& client, const SecurityProof& proof,
                                  std::string_view newPassword, std::string_view confirmation)
{
    return client.form("?t=Modifypassword", {{"zh", proof.account},
                                             utf8Escaped("mbwt", proof.question),
                                             utf8Escaped("mbda", proof.answer),
                                             {"mm", std::string(newPassword)},
                                             {"mm1", std::string(confirmation)}});
}

} // namespace orvane
