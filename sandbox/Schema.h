#pragma once
// The tables of the sandbox's world. Every area keeps its tables here, created when missing, so
// that a data file of an earlier sandbox gains the tables of later areas on its next start.
#include "Database.h"

#include <optional>
#include <string>

namespace orvane::sandbox {

void createSchema(Connection& db);

// Small named values of the sandbox itself (the clock offset, whether the world was seeded).
std::optional<std::string> readMeta(Connection& db, const std::string& name);
void writeMeta(Connection& db, const std::string& name, const std::string& value);

// The account API base a login hands out; empty or missing: the address the client used.
inline constexpr const char* kLoginBaseMeta = "login_base";

} // namespace orvane::sandbox
