#pragma once
// Cutting the verification code out of a received SMS: automatically by a fixed digit pattern,
// or by the project's rule (the texts standing right before and right after the code).
#include "store/LocalStore.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// How many digits an automatically extracted code may have (the settings' 验证码最短位数 and
// 验证码最长位数); shortest <= longest.
struct CodeLengths {
    int shortest = 4;
    int longest = 9;
    bool operator==(const CodeLengths&) const = default;
};

struct ExtractedCode {
    bool found = false;
    std::string code; // may be empty also when found (a rule whose markers do not match)
};

// Removes every ASCII space from message in place (the caller shows that text), then:
// Automatic: the first run of lengths.shortest to lengths.longest digits with a non-digit
// character on both sides.
// Manual: the cut of the project's rule (ruleCut). No rule for the project: not found.
// Smart: the cut of the project's rule when there is one and it is not empty; otherwise
// smartExtractCode on the message as received (before the spaces go), unless that is a run of
// digits shorter or longer than lengths allow.
ExtractedCode extractCode(ExtractionMode mode, const std::vector<CodeRule>& rules, std::string_view projectId,
                          std::string& message, CodeLengths lengths = {});

// The first rule whose project id equals projectId cuts message: the text between the first
// occurrence of its before marker and the next occurrence of its after marker ("#引号" in a marker
// stands for a double quote), empty when either is missing. nullopt when the project has no rule.
std::optional<std::string> ruleCut(const std::vector<CodeRule>& rules, std::string_view projectId,
                                   std::string_view message);

// The automatic pattern alone: the first run of lengths.shortest to lengths.longest digits with a
// non-digit character on both sides, or empty.
std::string automaticCode(std::string_view message, CodeLengths lengths = {});

// The texts of a rule's marker with "#引号" standing for a double quote.
std::string ruleMarkerText(std::string_view marker);

} // namespace orvane
