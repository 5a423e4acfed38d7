// An arbitrary file found as the settings file "Ke.data": prepared, read, and written to.
#include "store/LocalStore.h"

#include "FuzzSupport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// One folder per process, emptied before every input.
class Folder {
public:
    // In memory where the system offers it: SQLite syncs the file on every write.
    Folder() : path_(base() / ("orvane-fuzz-store-" + std::to_string(getpid()))) {}
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& fresh()
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        return path_;
    }

private:
    static std::filesystem::path base()
    {
        std::error_code error;
        return std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                                : std::filesystem::temp_directory_path();
    }

    std::filesystem::path path_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    static Folder folder;
    const std::filesystem::path& directory = folder.fresh();
    const std::filesystem::path file = directory / "Ke.data";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    LocalStore store(directory.string());
    // A file that is not ours is set aside and replaced, so preparing always ends with a usable file.
    fuzz::require(store.prepare(), "a found file is prepared", fuzz::asText(data, size));
    bool setAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        setAside = setAside || entry.path().filename().string().starts_with("Ke.data.broken-");
    const std::optional<Settings> found = store.loadSettings();
    if (setAside) {
        fuzz::require(found && found->pollIntervalSeconds == 8 &&
                          found->extractionMode == ExtractionMode::Automatic,
                      "a replaced file holds the default preferences", fuzz::asText(data, size));
    }
    store.listRules();
    store.addRule("1001", "front", "after");
    store.ruleExists("1001");
    SettingsUpdate update;
    update.login = RememberedLogin{"account", "secret", true};
    update.pollIntervalSeconds = "9";
    store.saveSettings(update);
    store.loadSettings();
    store.deleteRule("4");
    return 0;
}
