#include "store/OwnPreferences.h"

#include "files/OwnFiles.h"

#include <filesystem>
#include <sstream>

namespace orvane {

namespace {

constexpr std::size_t kLargestFile = 64 * 1024; // anything bigger is not ours

// One boolean option: its key and where it lives.
struct FlagKey {
    const char* key;
    bool OwnOptions::*field;
};

constexpr FlagKey kFlags[] = {
    {"smart_extraction", &OwnOptions::smartExtraction},
    {"notify_codes", &OwnOptions::notifyCodes},
    {"script_control", &OwnOptions::scriptControl},
    {"clear_copied_code", &OwnOptions::clearCopiedCode},
};

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

std::string ownOptionsText(const OwnOptions& options)
{
    std::string text = "# Orvane options the settings file has no column for\n";
    for (const FlagKey& flag : kFlags) {
        text += std::string(flag.key) + "=" + (options.*flag.field ? "1" : "0") + "\n";
    }
    return text;
}

OwnOptions parseOwnOptions(const std::string& text)
{
    OwnOptions options;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string::npos) {
            continue;
        }
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        for (const FlagKey& flag : kFlags) {
            // Only "1" and "0" count; anything else keeps the default.
            if (key == flag.key && (value == "1" || value == "0")) {
                options.*flag.field = value == "1";
            }
        }
    }
    return options;
}

OwnPreferences::OwnPreferences(std::string folder) : folder_(std::move(folder)) {}

std::string OwnPreferences::path() const
{
    return (std::filesystem::path(folder_) / kFileName).string();
}

bool OwnPreferences::exists() const
{
    std::error_code ignored;
    return std::filesystem::exists(path(), ignored);
}

OwnOptions OwnPreferences::load() const
{
    const FileRead read = readRegularFile(path(), kLargestFile);
    return read.outcome == FileRead::Outcome::Read ? parseOwnOptions(read.bytes) : OwnOptions{};
}

bool OwnPreferences::save(const OwnOptions& options) const
{
    return writeFileWhole(path(), ownOptionsText(options));
}

} // namespace orvane
