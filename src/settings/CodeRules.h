#pragma once
// Adding and deleting extraction rules with the checks of the rule editor. Runs on the thread
// that owns the settings file.
#include "protocol/UserMessage.h"
#include "store/ClientSettings.h"

#include <string>
#include <string_view>

namespace orvane {

// The editor's four boxes as they stand.
struct RuleDraft {
    std::string projectId;
    std::string sms;
    std::string before;
    std::string after;
};

// Adds the rule and returns nullopt, or returns the message that refuses it: the first empty box,
// a "#" marker, or a project that has a rule already.
FormCheck addCodeRule(ClientSettings& settings, const RuleDraft& draft);
// Deletes the rule with this number; an empty number (no row selected) deletes nothing.
void deleteCodeRule(ClientSettings& settings, std::string_view ruleId);

} // namespace orvane
