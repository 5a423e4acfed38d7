#pragma once
// The columns of user_info after id, in stored order (the row is read by position), and how each
// maps to its field of Settings and SettingsUpdate. The file keeps its own forms: flags are the
// texts "1" and "0", numbers are texts (the number boxes' as typed), the mode is "1" or "2".
#include "store/LocalStore.h"
#include "text/IntegerText.h"

#include <iterator>
#include <optional>
#include <string>

namespace orvane {

struct SettingsColumn {
    const char* name;
    void (*read)(Settings& settings, const std::string& text);
    // The text an update stores; nullopt leaves the column unchanged.
    std::optional<std::string> (*write)(const SettingsUpdate& update);
    bool secret = false; // stored protected, read back unprotected
};

namespace settingscolumns {

inline std::string flagText(bool on)
{
    return on ? "1" : "0";
}

inline ExtractionMode extractionModeOf(const std::string& codeSetup)
{
    if (codeSetup == "1") {
        return ExtractionMode::Automatic;
    }
    return codeSetup == "2" ? ExtractionMode::Manual : ExtractionMode::None;
}

inline std::optional<std::string> codeSetupOf(std::optional<ExtractionMode> mode)
{
    if (mode == ExtractionMode::Automatic) {
        return "1";
    }
    if (mode == ExtractionMode::Manual) {
        return "2";
    }
    return std::nullopt;
}

template <bool Settings::*Field, std::optional<bool> SettingsUpdate::*Update>
constexpr SettingsColumn flag(const char* name)
{
    return {name, [](Settings& settings, const std::string& text) { settings.*Field = text == "1"; },
            [](const SettingsUpdate& update) -> std::optional<std::string> {
                const std::optional<bool>& value = update.*Update;
                return value ? std::optional(flagText(*value)) : std::nullopt;
            }};
}

template <int Settings::*Field, std::optional<std::string> SettingsUpdate::*Update>
constexpr SettingsColumn typedNumber(const char* name)
{
    return {name, [](Settings& settings, const std::string& text) { settings.*Field = readInteger(text); },
            [](const SettingsUpdate& update) {
                return update.*Update;
            }};
}

template <int Settings::*Field, std::optional<int> SettingsUpdate::*Update>
constexpr SettingsColumn number(const char* name)
{
    return {name, [](Settings& settings, const std::string& text) { settings.*Field = readInteger(text); },
            [](const SettingsUpdate& update) -> std::optional<std::string> {
                const std::optional<int>& value = update.*Update;
                return value ? std::optional(std::to_string(*value)) : std::nullopt;
            }};
}

} // namespace settingscolumns

inline constexpr SettingsColumn kSettingsColumns[] = {
    {"zh", [](Settings& settings, const std::string& text) { settings.account = text; },
     [](const SettingsUpdate& update) {
         return update.login ? std::optional(update.login->account) : std::nullopt;
     }},
    {"mm", [](Settings& settings, const std::string& text) { settings.password = text; },
     [](const SettingsUpdate& update) {
         return update.login ? std::optional(update.login->password) : std::nullopt;
     },
     true},
    {"Preservation",
     [](Settings& settings, const std::string& text) { settings.rememberPassword = text == "1"; },
     [](const SettingsUpdate& update) {
         return update.login ? std::optional(settingscolumns::flagText(update.login->remember))
                             : std::nullopt;
     }},
    settingscolumns::flag<&Settings::autoLogin, &SettingsUpdate::autoLogin>("automatic"),
    settingscolumns::flag<&Settings::takeCard, &SettingsUpdate::takeCard>("takeCard"),
    settingscolumns::flag<&Settings::copyNumber, &SettingsUpdate::copyNumber>("copy_mobile"),
    settingscolumns::flag<&Settings::clickCopy, &SettingsUpdate::clickCopy>("clickcopylist"),
    settingscolumns::flag<&Settings::copyCode, &SettingsUpdate::copyCode>("copy_code"),
    settingscolumns::flag<&Settings::playSound, &SettingsUpdate::playSound>("playsound"),
    settingscolumns::flag<&Settings::alwaysOnTop, &SettingsUpdate::alwaysOnTop>("Highest"),
    settingscolumns::typedNumber<&Settings::pollIntervalSeconds, &SettingsUpdate::pollIntervalSeconds>(
        "interval"),
    settingscolumns::typedNumber<&Settings::timeoutMinutes, &SettingsUpdate::timeoutMinutes>("overtime"),
    settingscolumns::typedNumber<&Settings::refreshSeconds, &SettingsUpdate::refreshSeconds>("Refresh"),
    {"code_setup",
     [](Settings& settings, const std::string& text) {
         settings.extractionMode = settingscolumns::extractionModeOf(text);
     },
     [](const SettingsUpdate& update) {
         return settingscolumns::codeSetupOf(update.extractionMode);
     }},
    settingscolumns::number<&Settings::codeMin, &SettingsUpdate::codeMin>("code_min"),
    settingscolumns::number<&Settings::codeMax, &SettingsUpdate::codeMax>("code_max"),
};

// id plus the columns above.
inline constexpr int kSettingsColumnCount = 1 + static_cast<int>(std::size(kSettingsColumns));

} // namespace orvane
