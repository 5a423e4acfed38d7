#pragma once
// The options the settings page edits and the other pages read while the client runs: the
// preference boxes as they stand (polling follows a changed box at once, saved or not), the
// extraction mode its radio buttons show and the extraction rules its list shows. Touched on the
// GUI thread only; a worker gets a copy of what it needs when it starts.
#include "store/LocalStore.h"

#include <vector>

namespace orvane {

class Preferences {
public:
    // The stored values: the preferences row (when it could be read) and the rules.
    void load(const Settings& settings, std::vector<CodeRule> rules);

    // The eight boxes of the group "软件设置", numbers as typed (an empty box is nullopt).
    const SettingsUpdate& options() const { return options_; }
    void setOptions(SettingsUpdate options) { options_ = std::move(options); }

    ExtractionMode extractionMode() const { return mode_; }
    void setExtractionMode(ExtractionMode mode) { mode_ = mode; }

    const std::vector<CodeRule>& rules() const { return rules_; }
    void setRules(std::vector<CodeRule> rules) { rules_ = std::move(rules); }

private:
    SettingsUpdate options_;
    ExtractionMode mode_ = ExtractionMode::None;
    std::vector<CodeRule> rules_;
};

} // namespace orvane
