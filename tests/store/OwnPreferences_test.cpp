// The own preferences file beside Ke.data: defaults for what it does not hold readably, a save
// that a killed writer cannot tear, and a folder that cannot be written.
#include "store/OwnPreferences.h"

#include "support/TempFolder.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace orvane {
namespace {

namespace fs = std::filesystem;

const OwnOptions kDefaults{};
const OwnOptions kBothFlipped{true, false};

TEST(OwnPreferences, AFileThatIsMissingOrDamagedReadsAsTheDefaultsOptionByOption)
{
    struct Case {
        const char* name;
        std::string bytes;
        OwnOptions expected;
    };
    const std::vector<Case> cases = {
        {"empty", "", kDefaults},
        {"both set", "smart_extraction=1\nnotify_codes=0\n", kBothFlipped},
        {"the copied code cleared", "clear_copied_code=1\n", {false, true, false, true}},
        {"spaces and CR LF", "  smart_extraction = 1 \r\nnotify_codes=0\r\n", kBothFlipped},
        {"last line without end", "notify_codes=0", {false, false}},
        {"a value that is not a flag", "smart_extraction=yes\nnotify_codes=0\n", {false, false}},
        {"unknown keys and comments", "# x=1\ncolour=blue\nsmart_extraction=1\n", {true, true}},
        {"cut in the middle of a line", "smart_extraction=1\nnotify_co", {true, true}},
        {"script control on", "script_control=1\n", {false, true, true}},
        {"script control with a value that is not a flag", "script_control=on\n", kDefaults},
        {"binary garbage", std::string("\0\xff=\x01\n=\n==1\n", 11), kDefaults},
        {"larger than any file of ours", std::string(70 * 1024, '\n') + "smart_extraction=1\n", kDefaults},
    };
    test::TempFolder folder;
    const OwnPreferences preferences(folder.path().string());
    EXPECT_EQ(preferences.load(), kDefaults) << "no file yet";
    for (const Case& c : cases) {
        test::writeBytes(preferences.path(), c.bytes);
        EXPECT_EQ(preferences.load(), c.expected) << c.name;
    }
    fs::remove(preferences.path());
    fs::create_directory(preferences.path()); // a folder where the file should be
    EXPECT_EQ(preferences.load(), kDefaults);
}

TEST(OwnPreferences, SavedOptionsReadBackBesideTheSettingsFile)
{
    test::TempFolder folder;
    const OwnPreferences preferences(folder.path().string());
    EXPECT_EQ(fs::path(preferences.path()), folder / "Orvane.prefs");
    for (const OwnOptions& options :
         {kBothFlipped, kDefaults, OwnOptions{false, true, true}, OwnOptions{true, true}}) {
        ASSERT_TRUE(preferences.save(options));
        EXPECT_EQ(preferences.load(), options);
    }
    EXPECT_EQ(test::readBytes(preferences.path()),
              "# Orvane options the settings file has no column for\nsmart_extraction=1\nnotify_codes=1\n"
              "script_control=0\n"
              "clear_copied_code=0\n");
    EXPECT_FALSE(fs::exists(preferences.path() + ".tmp"));
}

TEST(OwnPreferences, AFolderThatCannotBeWrittenKeepsTheOldFile)
{
    test::TempFolder folder;
    const OwnPreferences preferences(folder.path().string());
    ASSERT_TRUE(preferences.save(kBothFlipped));
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    // The file is its owner's alone: the other user may neither replace it nor read it.
    EXPECT_TRUE(test::runUnprivileged(folder.path().string(), [&] {
        return !preferences.save(kDefaults) && preferences.load() == kDefaults;
    }));
    EXPECT_EQ(preferences.load(), kBothFlipped);
}

TEST(OwnPreferences, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewOptions)
{
    test::TempFolder folder;
    const OwnPreferences preferences(folder.path().string());
    ASSERT_TRUE(preferences.save(kBothFlipped));
    for (int round = 0; round < 20; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Both option sets write the same keys: a torn file would mix them or lose one.
            for (bool flip = false;; flip = !flip) {
                preferences.save(flip ? kBothFlipped : OwnOptions{false, true});
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + round * 3));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string text = test::readBytes(preferences.path());
        EXPECT_TRUE(text == ownOptionsText(kBothFlipped) || text == ownOptionsText(OwnOptions{false, true}))
            << "round " << round << ": " << text;
    }
}

} // namespace
} // namespace orvane
