#pragma once
// Cutting the verification code out of a received SMS: automatically by a fixed digit pattern,
// or by the project's rule (the texts standing right before and right after the code).
#include "store/Preferences.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

struct ExtractedCode {
    bool found = false;
    std::string code; // may be empty also when found (a rule whose markers do not match)
};

// Removes every ASCII space from message in place (the caller shows that text), then:
// Smart: smartExtractCode on the message as received (before the spaces go).
// Automatic: the first run of 4 to 9 digits with a non-digit character on both sides.
// Manual: the first rule whose project id equals projectId; the code is the text between the
// first occurrence of its before marker and the next occurrence of its after marker ("#引号" in a
// marker stands for a double quote). No rule for the project: not found.
ExtractedCode extractCode(ExtractionMode mode, const std::vector<CodeRule>& rules, std::string_view projectId,
                          std::string& message);

// The automatic pattern alone: the first run of 4 to 9 digits with a non-digit character on both
// sides, or empty.
std::string automaticCode(std::string_view message);

// The texts of a rule's marker with "#引号" standing for a double quote.
std::string ruleMarkerText(std::string_view marker);

} // namespace orvane
