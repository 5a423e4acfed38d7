#include "store/OwnPreferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
};

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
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
    std::ifstream in(path(), std::ios::binary);
    if (!in) {
        return {};
    }
    std::string text;
    text.resize(kLargestFile + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kLargestFile) {
        return {};
    }
    return parseOwnOptions(text);
}

bool OwnPreferences::save(const OwnOptions& options) const
{
    const std::string target = path();
    const std::string temporary = target + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool written = writeAll(fd, ownOptionsText(options)) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    if (const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace orvane
