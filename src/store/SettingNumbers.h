#pragma once
// The number boxes of the settings page: the whole numbers each accepts. A polling timer with
// period 0, or a time-out that never comes, must not follow from a typed or stored value.
#include <optional>
#include <string_view>
#include <utility>

namespace orvane {

enum class SettingNumber { PollInterval, Timeout, Refresh, CodeMin, CodeMax };

struct SettingRange {
    int min = 0;
    int max = 0;
    int fallback = 0; // what a new settings file holds
};

// PollInterval 1..3600 seconds (8), Timeout 1..1440 minutes (10), Refresh 1..3600 seconds (15),
// CodeMin and CodeMax 1..20 digits (4 and 9).
SettingRange settingRange(SettingNumber number);

// The whole number a box holds (surrounding spaces ignored) when it is in its range.
std::optional<int> readSettingNumber(SettingNumber number, std::string_view text);

// A stored number outside its range reads as the new file's value.
int usableSettingNumber(SettingNumber number, int stored);

// The stored code lengths when both are usable and the shortest is not longer than the longest;
// otherwise a new file's 4 and 9.
std::pair<int, int> usableCodeLengths(int storedMin, int storedMax);

} // namespace orvane
