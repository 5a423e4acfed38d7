#pragma once
// The platform's projects, as the project and number areas read them.
#include "Database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::sandbox {

inline constexpr std::string_view kReceiveKind = "收验证码"; // numbers receive the project's SMS
inline constexpr std::string_view kSendKind = "发验证码";    // the project sends; nothing to receive

struct Project {
    std::string id;
    std::string name;
    std::int64_t priceCents = 0;
    std::string kind;
    std::string description;
    std::string smsTemplate;
    int codeLength = 6;
};

// A keyword matches a project "p" when its id or its name contains it (ASCII letters in any case);
// an empty keyword matches every project. The keyword is the statement's parameter ?1.
inline constexpr const char* kProjectKeywordMatch =
    "(instr(CAST(p.id AS TEXT), ?1) > 0 OR instr(lower(p.name), lower(?1)) > 0)";

// A project id is 1 to 9 decimal digits; anything else names no project.
std::optional<Project> findProject(Connection& db, std::string_view id);

} // namespace orvane::sandbox
