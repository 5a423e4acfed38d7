#include "account/SecurityRequests.h"

#include "text/Text.h"

namespace orvane {

std::string requestSecurityCheck(const PlatformClient& client, std::string_view account,
                                 std::string_view password, std::string_view question,
                                 std::string_view answer)
{
    return client.form(RequestKind::Changing, "?t=Securityvalidation",
                       {{"zh", std::string(account)},
                        {"mm", std::string(password)},
                        utf8EscapedParam("mbwt", question),
                        utf8EscapedParam("mbda", answer)});
}

namespace {

// zh, the proof's mbwt and mbda, then the request's own pairs.
Params provenParams(const SecurityProof& proof, Params own)
{
    Params params{{"zh", proof.account}};
    const Params texts = securityProofParams(proof.question, proof.answer, proof.asTyped);
    params.insert(params.end(), texts.begin(), texts.end());
    params.insert(params.end(), own.begin(), own.end());
    return params;
}

} // namespace

std::string requestSecurityChange(const PlatformClient& client, const SecurityProof& proof,
                                  std::string_view newQuestion, std::string_view newAnswer)
{
    return client.form(
        RequestKind::Changing, "?t=Modifysecurity",
        provenParams(proof, {{"xmbwt", std::string(newQuestion)}, {"xmbda", std::string(newAnswer)}}));
}

std::string requestPasswordChange(const PlatformClient& client, const SecurityProof& proof,
                                  std::string_view newPassword, std::string_view confirmation)
{
    return client.form(
        RequestKind::Changing, "?t=Modifypassword",
        provenParams(proof, {{"mm", std::string(newPassword)}, {"mm1", std::string(confirmation)}}));
}

} // namespace orvane
