#pragma once
// What an account registered besides its name and password: contact data, the security question
// and answer, bank details and who referred it. Accounts of an earlier data file have no profile.
#include "Database.h"
#include "Wire.h"

#include <optional>
#include <string>

namespace orvane::sandbox {

struct Profile {
    std::string qq;
    std::string email;
    std::string question;   // as registered, UTF-8
    std::string answerHash; // Argon2id, like the passwords
    std::string referrer;   // empty: none
};

std::optional<Profile> findProfile(Connection& db, const std::string& account);
// The account has a profile whose question is exactly question and whose answer is answer.
bool securityMatches(Connection& db, const std::string& account, const std::string& question,
                     const std::string& answer);
// The question and answer (mbwt, mbda) that prove a change, in either of the forms the client
// sends them: encoded through UTF-8 (those a security check entered) or as typed in GBK (those a
// question change set).
bool securityProofMatches(Connection& db, const std::string& account, const Pairs& params);

} // namespace orvane::sandbox
