#include "receive/CodeExtraction.h"

#include "receive/SmartCode.h"
#include "text/Regex.h"
#include "text/Text.h"

namespace orvane {

namespace {

// A code of digits only outside the lengths is none; letter-digit codes have lengths of their own.
std::string withinLengths(std::string code, CodeLengths lengths)
{
    const bool digitsOnly = !code.empty() && code.find_first_not_of("0123456789") == std::string::npos;
    const auto length = static_cast<int>(code.size());
    if (digitsOnly && (length < lengths.shortest || length > lengths.longest)) {
        return {};
    }
    return code;
}

} // namespace

std::string automaticCode(std::string_view message, CodeLengths lengths)
{
    // Each thread keeps its own compiled pattern, compiled again only when the lengths change.
    struct CompiledPattern {
        CodeLengths lengths;
        Regex pattern;
    };
    thread_local std::optional<CompiledPattern> compiled;
    if (!compiled || compiled->lengths != lengths) {
        compiled.reset();
        compiled.emplace(CompiledPattern{lengths, Regex("\\D([0-9]{" + std::to_string(lengths.shortest) +
                                                        "," + std::to_string(lengths.longest) + "})\\D")});
    }
    const std::optional<RegexMatch> match = compiled->pattern.firstMatch(message);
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
                          std::string& message, CodeLengths lengths)
{
    const std::string received = message;
    message = removeAll(message, " ");
    if (mode == ExtractionMode::Automatic) {
        std::string code = automaticCode(message, lengths);
        const bool found = !code.empty();
        return {found, std::move(code)};
    }
    std::optional<std::string> cut = ruleCut(rules, projectId, message);
    if (mode == ExtractionMode::Manual) {
        return cut ? ExtractedCode{true, std::move(*cut)} : ExtractedCode{};
    }
    if (mode != ExtractionMode::Smart) {
        return {};
    }
    // A rule the user taught wins; without one, or when it cuts nothing, the heuristics look at
    // the text as received (spaces separate English words from a letter-digit code).
    std::string code =
        cut && !cut->empty() ? std::move(*cut) : withinLengths(smartExtractCode(received), lengths);
    const bool found = !code.empty();
    return {found, std::move(code)};
}

std::optional<std::string> ruleCut(const std::vector<CodeRule>& rules, std::string_view projectId,
                                   std::string_view message)
{
    for (const CodeRule& rule : rules) {
        if (rule.sid == projectId) {
            return textBetween(message, ruleMarkerText(rule.front), ruleMarkerText(rule.after));
        }
    }
    return std::nullopt;
}

} // namespace orvane
