#include "receive/CodeCorrection.h"

#include "receive/CodeExtraction.h"
#include "receive/SmartCode.h"
#include "text/Text.h"

#include <algorithm>

namespace orvane {

namespace {

bool isAsciiAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

std::optional<std::string> selectedCode(std::string_view selectionGbk)
{
    std::string code;
    for (const char c : selectionGbk) {
        if (c == ' ') {
            continue;
        }
        if (!isAsciiAlnum(c)) {
            return std::nullopt;
        }
        code += c;
    }
    if (code.empty()) {
        return std::nullopt;
    }
    return code;
}

CorrectedRule correctedRule(std::string_view smsGbk, std::string_view code)
{
    CorrectedRule rule;
    rule.code = std::string(code);
    rule.markers = deriveMarkers(smsGbk, code);
    rule.savable = !rule.markers.before.empty() && !rule.markers.after.empty() &&
                   rule.markers.before != kNoMarker && rule.markers.after != kNoMarker;
    return rule;
}

ExtractionMode modeUsingRules(ExtractionMode current)
{
    return current == ExtractionMode::Manual ? ExtractionMode::Manual : ExtractionMode::Smart;
}

std::vector<CodeRule> rulesWith(const std::vector<CodeRule>& rules, std::string_view projectId,
                                const CodeMarkers& markers)
{
    std::vector<CodeRule> replaced{{"", std::string(projectId), markers.before, markers.after}};
    std::copy_if(rules.begin(), rules.end(), std::back_inserter(replaced),
                 [&](const CodeRule& rule) { return rule.sid != projectId; });
    return replaced;
}

std::vector<JournalMessage> withMessage(std::vector<JournalMessage> messages, const std::string& smsGbk)
{
    const bool held = std::any_of(messages.begin(), messages.end(),
                                  [&](const JournalMessage& message) { return message.smsGbk == smsGbk; });
    if (!held && !smsGbk.empty()) {
        messages.push_back({0, "", "", smsGbk});
    }
    return messages;
}

std::vector<PreparedMessage> prepareReplay(std::vector<JournalMessage> messages, ExtractionMode mode,
                                           const std::vector<CodeRule>& rules, std::string_view projectId)
{
    const bool smartReplay = modeUsingRules(mode) == ExtractionMode::Smart;
    std::vector<PreparedMessage> prepared;
    prepared.reserve(messages.size());
    for (JournalMessage& message : messages) {
        PreparedMessage entry;
        entry.spaceless = removeAll(message.smsGbk, " ");
        if (smartReplay) {
            entry.smartCode = smartExtractCode(message.smsGbk);
        }
        if (mode == ExtractionMode::Smart) {
            // As extractCode would, without running the heuristics a second time.
            const std::optional<std::string> cut = ruleCut(rules, projectId, entry.spaceless);
            entry.codeToday = cut && !cut->empty() ? *cut : entry.smartCode;
        } else {
            std::string text = message.smsGbk;
            entry.codeToday = extractCode(mode, rules, projectId, text).code;
        }
        entry.message = std::move(message);
        prepared.push_back(std::move(entry));
    }
    return prepared;
}

RuleReplay replayRule(const std::vector<PreparedMessage>& prepared, ExtractionMode mode,
                      const CodeMarkers& markers)
{
    const bool smartReplay = modeUsingRules(mode) == ExtractionMode::Smart;
    const std::string before = ruleMarkerText(markers.before);
    const std::string after = ruleMarkerText(markers.after);
    RuleReplay replay;
    replay.messages.reserve(prepared.size());
    for (const PreparedMessage& entry : prepared) {
        std::string code = textBetween(entry.spaceless, before, after);
        if (smartReplay && code.empty()) {
            code = entry.smartCode;
        }
        const bool changed = code != entry.codeToday;
        replay.changed += changed ? 1 : 0;
        replay.messages.push_back({&entry, std::move(code), changed});
    }
    return replay;
}

std::string replaySummary(const RuleReplay& replay)
{
    return std::to_string(replay.messages.size()) + utf8ToGbk(" 条短信中 ") + std::to_string(replay.changed) +
           utf8ToGbk(" 条结果改变");
}

std::optional<std::string> projectOfNumber(const std::vector<JournalEntry>& entries, std::string_view phone,
                                           std::string_view projectName)
{
    const JournalEntry* byNumber = nullptr;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->phone != phone) {
            continue;
        }
        if (!projectName.empty() && entry->projectName == projectName) {
            return entry->projectId;
        }
        if (byNumber == nullptr) {
            byNumber = &*entry;
        }
    }
    return byNumber != nullptr ? std::optional<std::string>(byNumber->projectId) : std::nullopt;
}

bool hasRuleFor(const std::vector<CodeRule>& rules, std::string_view projectId)
{
    return std::any_of(rules.begin(), rules.end(),
                       [&](const CodeRule& rule) { return rule.sid == projectId; });
}

} // namespace orvane
