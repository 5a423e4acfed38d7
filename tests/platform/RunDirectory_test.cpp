#include "platform/RunDirectory.h"

#include "support/TempFolder.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace orvane {
namespace {

// Sets or unsets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    void set(const char* name, const std::optional<std::string>& value)
    {
        // The old value is copied before the change, since the pointer from getenv may not survive
        // setenv.
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        apply(name, value);
    }
    ~ScopedEnv()
    {
        // Goes backwards so that a name set twice ends with its oldest value: the later entry
        // holds the first replacement, the earlier one the original.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            apply(it->first, it->second);
        }
    }

private:
    static void apply(const char* name, const std::optional<std::string>& value)
    {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // Names are kept as bare pointers and must outlive this object; the tests pass string
    // literals.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

class RunDirectoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        env.set("HOME", (folder / "home").string());
        env.set("XDG_DATA_HOME", (folder / "data").string());
    }

    test::TempFolder folder;
    ScopedEnv env;
};

TEST_F(RunDirectoryTest, WritableExecutableFolderIsTheRunDirectory)
{
    EXPECT_EQ(runDirectory(folder.path().string()), folder.path().string());
    EXPECT_FALSE(std::filesystem::exists(folder / "data"));
}

TEST_F(RunDirectoryTest, UnusableExecutableFolderFallsBackToTheUserDataFolder)
{
    test::writeBytes(folder / "a-file", "");
    const std::string unusable[] = {(folder / "absent").string(), (folder / "a-file").string(), ""};
    for (const std::string& executableDir : unusable) {
        EXPECT_EQ(runDirectory(executableDir), (folder / "data" / "orvane").string()) << executableDir;
        EXPECT_TRUE(std::filesystem::is_directory(folder / "data" / "orvane"));
    }
    // Made for the user alone, whatever the umask.
    EXPECT_EQ(std::filesystem::status(folder / "data" / "orvane").permissions(),
              std::filesystem::perms::owner_all);
}

TEST_F(RunDirectoryTest, ReadOnlyExecutableFolderFallsBack)
{
    using std::filesystem::perms;
    const std::filesystem::path readOnly = folder / "bin";
    std::filesystem::create_directory(readOnly);
    std::filesystem::permissions(readOnly, perms::owner_read | perms::owner_exec | perms::others_read |
                                               perms::others_exec);
    const std::string expected = (folder / "data" / "orvane").string();
    // Root could write to the folder in spite of its mode, so the check runs without privileges.
    EXPECT_TRUE(test::runUnprivileged(folder.path().string(),
                                      [&] { return runDirectory(readOnly.string()) == expected; }));
    std::filesystem::permissions(readOnly, perms::owner_all);
}

TEST_F(RunDirectoryTest, DataFolderDefaultsToLocalShareUnderHome)
{
    const std::string expected = (folder / "home" / ".local" / "share" / "orvane").string();
    for (const std::optional<std::string>& xdg :
         {std::optional<std::string>(), std::optional<std::string>("relative")}) {
        // Lives for one round, so the fixture's value is back before the next one saves it.
        ScopedEnv inner;
        inner.set("XDG_DATA_HOME", xdg);
        EXPECT_EQ(runDirectory((folder / "absent").string()), expected) << xdg.value_or("(unset)");
        EXPECT_TRUE(std::filesystem::is_directory(expected));
    }
}

} // namespace
} // namespace orvane
