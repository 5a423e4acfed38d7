#include "store/BrokenFile.h"

#include <ctime>
#include <string>
#include <system_error>

namespace orvane {

namespace {

bool present(const std::filesystem::path& path)
{
    std::error_code ignored;
    return std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found;
}

std::string timestamp(std::chrono::system_clock::time_point now)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The first "<file>.broken-<stamp>[-n]" that neither exists nor has a journal beside it.
std::filesystem::path freeName(const std::filesystem::path& file, const std::string& stamp)
{
    const std::string base = file.string() + ".broken-" + stamp;
    std::string candidate = base;
    for (int n = 2; present(candidate) || present(candidate + "-journal"); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

} // namespace

bool setAsideBrokenFile(const std::filesystem::path& file, std::chrono::system_clock::time_point now)
{
    const std::filesystem::path journal = file.string() + "-journal";
    const bool hasFile = present(file);
    const bool hasJournal = present(journal);
    if (!hasFile && !hasJournal) {
        return true;
    }
    const std::filesystem::path aside = freeName(file, timestamp(now));
    const std::filesystem::path asideJournal = aside.string() + "-journal";
    std::error_code error;
    if (hasFile) {
        std::filesystem::rename(file, aside, error);
        if (error) {
            return false;
        }
    }
    if (hasJournal) {
        std::filesystem::rename(journal, asideJournal, error);
        if (error) {
            return false;
        }
    }
    return true;
}

} // namespace orvane
