#pragma once
// Correcting the code of a received SMS: the user selects the right code in the text, the rule
// for the project is derived from that choice as the rule editor derives it, and before it is
// saved the rule is tried on every message of the project the journal holds, so the user sees
// which codes it would change. No widgets: the correction window shows what these return.
#include "receive/NumberJournal.h"
#include "store/CodeMarkers.h"
#include "store/LocalStore.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The code in a selection of the SMS: its ASCII letters and digits, the spaces inside dropped
// ("4829 13" gives "482913"). nullopt when it holds nothing else than spaces or anything but
// letters, digits and spaces.
std::optional<std::string> selectedCode(std::string_view selectionGbk);

struct CorrectedRule {
    std::string code;    // the code the user chose
    CodeMarkers markers; // derived from where the code stands in the SMS
    // Both markers are there: the rule cuts the chosen code out of its SMS. A code at the very end
    // of the SMS leaves no after marker, and the rule editor refuses such a rule, so only the row
    // is corrected then.
    bool savable = false;
};

CorrectedRule correctedRule(std::string_view smsGbk, std::string_view code);

// The mode a rule is tried in: the manual mode's own cut, else 智能提取 (the rule first, the
// heuristics where it cuts nothing). The automatic mode reads no rules.
ExtractionMode modeUsingRules(ExtractionMode current);

// rules with the project's rules replaced by one with these markers (first, so that it wins).
std::vector<CodeRule> rulesWith(const std::vector<CodeRule>& rules, std::string_view projectId,
                                const CodeMarkers& markers);

// What a journal message gives without the new rule, worked out once per window: the smart
// heuristics are the costly part of a replay, and they do not depend on the rule.
struct PreparedMessage {
    JournalMessage message;
    std::string spaceless; // the SMS without ASCII spaces, as a rule cuts it
    std::string smartCode; // the heuristics' code (empty when the replay mode does not use them)
    std::string codeToday; // with the mode and rules as they are now
};

// The journal's messages, and the SMS being corrected after them when the journal lacks it (a
// record of the platform's that this client did not receive).
std::vector<JournalMessage> withMessage(std::vector<JournalMessage> messages, const std::string& smsGbk);

std::vector<PreparedMessage> prepareReplay(std::vector<JournalMessage> messages, ExtractionMode mode,
                                           const std::vector<CodeRule>& rules, std::string_view projectId);

struct ReplayedMessage {
    const PreparedMessage* prepared = nullptr;
    std::string codeWithRule;
    bool changed = false;
};

struct RuleReplay {
    std::vector<ReplayedMessage> messages; // in journal order
    std::size_t changed = 0;
};

// The code every prepared message gives once the project's rule has these markers, in the mode
// the rule is tried in (modeUsingRules of the mode they were prepared with).
RuleReplay replayRule(const std::vector<PreparedMessage>& prepared, ExtractionMode mode,
                      const CodeMarkers& markers);

// "12 条短信中 3 条结果改变" (GBK).
std::string replaySummary(const RuleReplay& replay);

// The project a number of the platform's SMS records was obtained for: the newest journal entry
// with that number and the record's project name, else the newest with that number.
std::optional<std::string> projectOfNumber(const std::vector<JournalEntry>& entries, std::string_view phone,
                                           std::string_view projectName);

// Whether the project has a rule already (saving replaces it, after a question).
bool hasRuleFor(const std::vector<CodeRule>& rules, std::string_view projectId);

} // namespace orvane
