#include "Profiles.h"

#include "Passwords.h"

namespace orvane::sandbox {

std::optional<Profile> findProfile(Connection& db, const std::string& account)
{
    const std::optional<Row> row = db.queryOne(
        "SELECT qq, email, question, answer_hash, ifnull(referrer, '') FROM profiles WHERE account = ?",
        {account});
    if (!row) {
        return std::nullopt;
    }
    return Profile{row->text(0), row->text(1), row->text(2), row->text(3), row->text(4)};
}

bool securityMatches(Connection& db, const std::string& account, const std::string& question,
                     const std::string& answer)
{
    const std::optional<Profile> profile = findProfile(db, account);
    return profile && !profile->question.empty() && profile->question == question &&
           passwordMatches(profile->answerHash, answer);
}

bool securityProofMatches(Connection& db, const std::string& account, const Pairs& params)
{
    const std::string question = params.raw("mbwt");
    const std::string answer = params.raw("mbda");
    if (isValidUtf8(question) && isValidUtf8(answer) && securityMatches(db, account, question, answer)) {
        return true;
    }
    return securityMatches(db, account, params.text("mbwt"), params.text("mbda"));
}

} // namespace orvane::sandbox
