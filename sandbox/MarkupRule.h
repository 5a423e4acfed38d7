#pragma once
// The platform's markup rule for public-docking requests: how a dealer's amount becomes the
// user's price. Kept in the data file; the control endpoint changes it.
#include "Database.h"

#include <string>

namespace orvane::sandbox {

struct MarkupRule {
    std::string mode = "2";        // "0" percentage, "1" fixed addend, "2" percentage from the threshold on
    std::string addend = "1";      // yuan
    std::string percentage = "20"; // per cent
    std::string threshold = "10";  // yuan
};

MarkupRule readMarkupRule(Connection& db);
void writeMarkupRule(Connection& db, const MarkupRule& rule);

} // namespace orvane::sandbox
