#include "store/SettingNumbers.h"

#include <charconv>

namespace orvane {

SettingRange settingRange(SettingNumber number)
{
    switch (number) {
    case SettingNumber::PollInterval:
        return {1, 3600, 8};
    case SettingNumber::Timeout:
        return {1, 1440, 10};
    case SettingNumber::Refresh:
        return {1, 3600, 15};
    case SettingNumber::CodeMin:
        return {1, 20, 4};
    case SettingNumber::CodeMax:
        return {1, 20, 9};
    }
    return {};
}

std::optional<int> readSettingNumber(SettingNumber number, std::string_view text)
{
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt; // no sign, no empty box
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const SettingRange range = settingRange(number);
    if (error != std::errc() || end != text.data() + text.size() || value < range.min || value > range.max) {
        return std::nullopt;
    }
    return value;
}

int usableSettingNumber(SettingNumber number, int stored)
{
    const SettingRange range = settingRange(number);
    return stored >= range.min && stored <= range.max ? stored : range.fallback;
}

std::pair<int, int> usableCodeLengths(int storedMin, int storedMax)
{
    const SettingRange min = settingRange(SettingNumber::CodeMin);
    const SettingRange max = settingRange(SettingNumber::CodeMax);
    const bool usable = storedMin >= min.min && storedMin <= min.max && storedMax >= max.min &&
                        storedMax <= max.max && storedMin <= storedMax;
    return usable ? std::pair{storedMin, storedMax} : std::pair{min.fallback, max.fallback};
}

} // namespace orvane
