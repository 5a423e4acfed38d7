#pragma once
// The analysis of a sample SMS in the project submission window: its bracketed parts become the
// feature text, its runs of 4 to 9 digits the candidate codes, and the chosen code splits the
// sample into the text before it and the two bytes after it. Texts are GBK.
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// What "#" stands for: a part that was not found.
inline constexpr std::string_view kNotFound = "#";

struct SampleAnalysis {
    std::vector<std::string> candidates; // in the order they stand
    std::string featureText;             // the bracketed parts joined by "|"; empty when none
};

// Full-width parentheses first, then 【】, square brackets and ASCII parentheses; each pattern
// takes its matches in order.
SampleAnalysis analyseSample(std::string_view smsGbk);

struct CodeChoice {
    std::string before;     // everything in front of the code's first occurrence
    std::string after;      // up to two bytes after it, whole characters only, without "?"
    std::string featureBox; // the feature text, "#" when there is none
};

// A code that is none of the candidates gives "#" for all three.
CodeChoice chooseCode(std::string_view smsGbk, std::string_view codeGbk, const SampleAnalysis& analysis);

} // namespace orvane
