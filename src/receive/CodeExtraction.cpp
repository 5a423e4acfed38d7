#include "receive/CodeExtraction.h"

#include "receive/SmartCode.h"
#include "text/Regex.h"
#include "text/Text.h"

namespace orvane {

std::string automaticCode(std::string_view message)
{
    // The limits 4 and 9 are fixed; each thread keeps its own compiled pattern.
    thread_local const Regex pattern("\\D([0-9]{4,9})\\D");
    const std::optional<RegexMatch> match = pattern.firstMatch(message);
    if (!match || match->groups.empty()) {
        return {};
    }
    return match->groups.front();
}

std::string ruleMarkerText(std::string_view marker)
{
    static const std::string quoteName = utf8ToGbk("#引号");
    return replaceAll(marker, quoteName, "\"");
}

ExtractedCode extractCode(ExtractionMode mode, const std::vector<CodeRule>& rules, std::string_view projectId,
                          std::string& message)
{
    if (mode == ExtractionMode::Smart) {
        // Looks at the text as received: spaces separate English words from a letter-digit code.
        std::string code = smartExtractCode(message);
        message = removeAll(message, " ");
        const bool found = !code.empty();
        return {found, std::move(code)};
    }
    message = removeAll(message, " ");
    if (mode == ExtractionMode::Automatic) {
        std::string code = automaticCode(message);
        const bool found = !code.empty();
        return {found, std::move(code)};
    }
    if (mode == ExtractionMode::Manual) {
        for (const CodeRule& rule : rules) {
            if (rule.sid == projectId) {
                return {true, textBetween(message, ruleMarkerText(rule.front), ruleMarkerText(rule.after))};
            }
        }
    }
    return {};
}

} // namespace orvane
