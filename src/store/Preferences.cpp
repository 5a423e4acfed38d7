#include "store/Preferences.h"

namespace orvane {

ExtractionMode extractionModeOf(std::string_view codeSetup)
{
    if (codeSetup == "1") {
        return ExtractionMode::Automatic;
    }
    if (codeSetup == "2") {
        return ExtractionMode::Manual;
    }
    return ExtractionMode::None;
}

std::string codeSetupOf(ExtractionMode mode)
{
    switch (mode) {
    case ExtractionMode::Automatic:
        return "1";
    case ExtractionMode::Manual:
        return "2";
    case ExtractionMode::None:
        break;
    }
    return {};
}

void Preferences::load(const Settings& settings, std::vector<CodeRule> rules)
{
    options_.Highest = settings.Highest;
    options_.playsound = settings.playsound;
    options_.clickcopylist = settings.clickcopylist;
    options_.copy_code = settings.copy_code;
    options_.copy_mobile = settings.copy_mobile;
    options_.interval = settings.interval;
    options_.overtime = settings.overtime;
    options_.Refresh = settings.Refresh;
    mode_ = extractionModeOf(settings.code_setup);
    rules_ = std::move(rules);
}

} // namespace orvane
