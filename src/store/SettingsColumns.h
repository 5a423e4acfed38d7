#pragma once
// The columns of user_info after id, in stored order: the row is read by position.
#include "store/LocalStore.h"

namespace orvane {

struct SettingsColumn {
    const char* name;
    std::string Settings::*stored;
    std::string SettingsUpdate::*update;
    // zh, mm and Preservation are written together, and only when Preservation is given.
    bool loginGroup;
};

inline constexpr SettingsColumn kSettingsColumns[] = {
    {"zh", &Settings::zh, &SettingsUpdate::zh, true},
    {"mm", &Settings::mm, &SettingsUpdate::mm, true},
    {"Preservation", &Settings::Preservation, &SettingsUpdate::Preservation, true},
    {"automatic", &Settings::automatic, &SettingsUpdate::automatic, false},
    {"takeCard", &Settings::takeCard, &SettingsUpdate::takeCard, false},
    {"copy_mobile", &Settings::copy_mobile, &SettingsUpdate::copy_mobile, false},
    {"clickcopylist", &Settings::clickcopylist, &SettingsUpdate::clickcopylist, false},
    {"copy_code", &Settings::copy_code, &SettingsUpdate::copy_code, false},
    {"playsound", &Settings::playsound, &SettingsUpdate::playsound, false},
    {"Highest", &Settings::Highest, &SettingsUpdate::Highest, false},
    {"interval", &Settings::interval, &SettingsUpdate::interval, false},
    {"overtime", &Settings::overtime, &SettingsUpdate::overtime, false},
    {"Refresh", &Settings::Refresh, &SettingsUpdate::Refresh, false},
    {"code_setup", &Settings::code_setup, &SettingsUpdate::code_setup, false},
    {"code_min", &Settings::code_min, &SettingsUpdate::code_min, false},
    {"code_max", &Settings::code_max, &SettingsUpdate::code_max, false},
};

// id plus the columns above.
inline constexpr int kSettingsColumnCount = 1 + static_cast<int>(std::size(kSettingsColumns));

} // namespace orvane
