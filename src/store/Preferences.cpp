#include "store/Preferences.h"

#include "store/SettingNumbers.h"

#include <string>
#include <tuple>

namespace orvane {

void Preferences::load(const Settings& settings, std::vector<CodeRule> rules)
{
    options_.alwaysOnTop = settings.alwaysOnTop;
    options_.playSound = settings.playSound;
    options_.clickCopy = settings.clickCopy;
    options_.copyCode = settings.copyCode;
    options_.copyNumber = settings.copyNumber;
    options_.pollIntervalSeconds =
        std::to_string(usableSettingNumber(SettingNumber::PollInterval, settings.pollIntervalSeconds));
    options_.timeoutMinutes =
        std::to_string(usableSettingNumber(SettingNumber::Timeout, settings.timeoutMinutes));
    options_.refreshSeconds =
        std::to_string(usableSettingNumber(SettingNumber::Refresh, settings.refreshSeconds));
    std::tie(options_.codeMin, options_.codeMax) = usableCodeLengths(settings.codeMin, settings.codeMax);
    mode_ = settings.extractionMode;
    rules_ = std::move(rules);
}

} // namespace orvane
