#pragma once
// The operator and region choices of a number request, as conditions on the pool table "n".
#include "Database.h"
#include "Wire.h"

#include <string>

namespace orvane::sandbox {

struct NumberFilter {
    std::string conditions; // " AND ..." with ? placeholders, empty when nothing is filtered
    Values values;          // the placeholders' values, in order
    std::string refusal;    // non-empty: the choices are not understood; the answer to give
};

// phoneType (CMCC, UNICOM, TELECOM) picks the operator, its virtual numbers included; without
// it vno 1 asks for virtual numbers only and vno 0 excludes them. A region filter needs all of
// locationMatching (include, exclude), locationLevel (p province, c city) and location.
NumberFilter numberFilterOf(const Pairs& params);

} // namespace orvane::sandbox
