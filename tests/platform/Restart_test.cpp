/*
 * Checks how the client hands over to its successor: the exact text of the shell script, the
 * decision whether to restart at all, and real detached runs. The fixture replaces the start and
 * end functions of ProcessControl with recorders, so restartClient can run inside the test process
 * and the tests read back what it asked for. The tests that run a real script plug in
 * startDetachedScript instead and wait for a file that the started program renames into place.
 */
#include "platform/Restart.h"

#include "support/TempFolder.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace orvane {
namespace {

namespace fs = std::filesystem;

TEST(HandOverScriptTest, WaitsRemovesDeletesItselfAndStarts)
{
    struct Case {
        HandOver handOver;
        std::string text;
    };
    // The fields are the seconds to wait, the script's name, the old file to remove and the
    // program to start. An empty old name leaves out its rm line, and a negative wait of -4
    // becomes "sleep 0". A single quote closes the quoted text, is escaped and opens it again, so
    // it's old becomes 'it'\''s old'. The "--" and the "./" keep a name such as -n from being read
    // as an option.
    const Case cases[] = {
        {{1, "Restart.sh", "", "orvane"}, "#!/bin/sh\nsleep 1\nrm -f -- 'Restart.sh'\nexec './orvane'\n"},
        {{2, "Ab3dE9xZ.sh", "orvane", "Orvane用户端v2.exe"},
         "#!/bin/sh\nsleep 2\nrm -f -- 'orvane'\nrm -f -- 'Ab3dE9xZ.sh'\nexec './Orvane用户端v2.exe'\n"},
        // Names are quoted for the shell, whatever they hold.
        {{0, "s.sh", "it's old", "new $(x) `y`"},
         "#!/bin/sh\nsleep 0\nrm -f -- 'it'\\''s old'\nrm -f -- 's.sh'\nexec './new $(x) `y`'\n"},
        {{-4, "s.sh", "", "-n"}, "#!/bin/sh\nsleep 0\nrm -f -- 's.sh'\nexec './-n'\n"},
        // An absolute path is started as it is.
        {{1, "Restart.sh", "", "/opt/orvane/bin/orvane"},
         "#!/bin/sh\nsleep 1\nrm -f -- 'Restart.sh'\nexec '/opt/orvane/bin/orvane'\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(handOverScriptText(c.handOver), c.text);
    }
}

class RestartTest : public testing::Test {
protected:
    RestartTest()
    {
        fs::create_directory(appFolder());
        fs::create_directory(runFolder());
        // Only has to exist as a regular file; with the recording start function nothing runs it.
        test::writeBytes(appFolder() / "orvane", "client");
        process_.executable = appFolder() / "orvane";
        process_.workingDirectory = appFolder();
        // Reads startSucceeds_ at the time of the call, so a test can change the outcome after the
        // fixture is built.
        process_.startDetached = [this](const fs::path& script, const fs::path& directory) {
            started_.emplace_back(script, directory);
            return startSucceeds_;
        };
        // Records the code and returns, so the test process lives on to check it.
        process_.endProcess = [this](int exitCode) {
            exitCodes_.push_back(exitCode);
        };
    }
    fs::path appFolder() const { return folder_ / "app"; }
    // Kept apart from the application folder, so the tests can tell in which of the two the script
    // was written.
    fs::path runFolder() const { return folder_ / "data"; }
    fs::path script() const { return runFolder() / "Restart.sh"; }

    test::TempFolder folder_;
    ProcessControl process_;
    bool startSucceeds_ = true;
    std::vector<std::pair<fs::path, fs::path>> started_;
    std::vector<int> exitCodes_;
};

TEST_F(RestartTest, WritesTheScriptIntoTheRunDirectoryStartsTheExecutableByItsPathAndEnds)
{
    struct Case {
        std::optional<int> delay;
        int pause;
    };
    // A missing, zero or negative delay gives a pause of 1 second. From 1 upwards the pause is one
    // second less than the delay: 1 gives 0, 2 gives 1 and 5 gives 4.
    const Case cases[] = {{std::nullopt, 1}, {0, 1}, {-3, 1}, {1, 0}, {2, 1}, {5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay ? std::to_string(*c.delay) : "none");
        started_.clear();
        exitCodes_.clear();
        restartClient(c.delay, process_, runFolder());
        // The script is still there because the recorder never runs it, and each round has to
        // overwrite the one before. The executable appears with its full path since the script
        // starts in the run directory, not beside it.
        EXPECT_EQ(test::readBytes(script()), "#!/bin/sh\nsleep " + std::to_string(c.pause) +
                                                 "\nrm -f -- 'Restart.sh'\nexec " +
                                                 shellQuote((appFolder() / "orvane").string()) + "\n");
        EXPECT_FALSE(fs::exists(appFolder() / "Restart.sh"));
        ASSERT_EQ(started_.size(), 1u);
        EXPECT_EQ(started_.front().first, script());
        EXPECT_EQ(started_.front().second, runFolder());
        EXPECT_EQ(exitCodes_, std::vector<int>{0});
    }
}

TEST_F(RestartTest, DoesNothingWhenTheExecutableIsNotInTheWorkingDirectory)
{
    fs::create_directory(folder_ / "elsewhere");
    fs::create_directory(folder_ / "shadow");
    fs::create_directory(folder_ / "shadow" / "orvane"); // a folder of that name is no executable
    // Three ways to lack the executable: a folder without it, a folder where the name belongs to a
    // directory, and a folder that does not exist.
    for (const fs::path& workingDirectory :
         {folder_ / "elsewhere", folder_ / "shadow", folder_ / "missing"}) {
        SCOPED_TRACE(workingDirectory.string());
        process_.workingDirectory = workingDirectory;
        restartClient(std::nullopt, process_, runFolder());
        EXPECT_FALSE(fs::exists(script()));
        EXPECT_TRUE(started_.empty());
        // No exit code either: the running client stays alive when there is nothing to start in
        // its place.
        EXPECT_TRUE(exitCodes_.empty());
    }
}

TEST_F(RestartTest, EndsEvenWhenTheScriptCannotStart)
{
    startSucceeds_ = false;
    restartClient(3, process_, runFolder());
    // The attempt is recorded although it reports failure, and the process still ends with code 0.
    EXPECT_EQ(started_.size(), 1u);
    EXPECT_EQ(exitCodes_, std::vector<int>{0});
}

TEST_F(RestartTest, EndsWithoutStartingWhenTheScriptCannotBeWritten)
{
    // A directory in this place makes writing the file fail even for root, whom permission bits
    // would not stop.
    fs::create_directory(script()); // occupies the script's name
    restartClient(std::nullopt, process_, runFolder());
    EXPECT_TRUE(started_.empty());
    EXPECT_EQ(exitCodes_, std::vector<int>{0});
}

// An installed client: its folder is not writable, its run directory is the user's data folder.
// The real script, started detached, starts the client again from there.
TEST_F(RestartTest, RestartsAClientWhoseFolderIsReadOnly)
{
    const fs::path marker = runFolder() / "started.txt";
    test::writeBytes(appFolder() / "orvane",
                     "#!/bin/sh\necho started > " + shellQuote(marker.string() + ".tmp") + "\nmv " +
                         shellQuote(marker.string() + ".tmp") + " " + shellQuote(marker.string()) + "\n");
    // The unprivileged child must be able to execute the client and write to the run directory,
    // whoever owns them.
    fs::permissions(appFolder() / "orvane", fs::perms::all);
    fs::permissions(runFolder(), fs::perms::all);
    fs::permissions(appFolder(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
    process_.startDetached = startDetachedScript;
    // The restart happens in a child process, and only the returned truth value comes back. What
    // the recorder stores there never reaches this process, hence the empty exitCodes_ below.
    const bool restarted = test::runUnprivileged(folder_.path().string(), [this, marker] {
        restartClient(1, process_, runFolder());
        // Gives up after 1000 rounds of 10 ms, about ten seconds.
        for (int i = 0; i < 1000 && !fs::exists(marker); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The script deletes itself before its exec line, so once the marker exists the script
        // must already be gone.
        return fs::exists(marker) && !fs::exists(script());
    });
    // Makes the folder writable again, so its contents can be deleted after the test.
    fs::permissions(appFolder(), fs::perms::owner_all);
    EXPECT_TRUE(restarted);
    EXPECT_EQ(exitCodes_, std::vector<int>{}); // ended in the child only
}

// Waits, boundedly, for a file the detached script writes last (by renaming it into place).
std::string awaitFile(const fs::path& file)
{
    for (int i = 0; i < 1000 && !fs::exists(file); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return test::readBytes(file);
}

TEST(DetachedStartTest, RunsTheScriptInItsOwnSessionAndFolder)
{
    test::TempFolder folder;
    // Writes two lines: the working directory and the sixth field of the shell's own /proc stat
    // entry, which is its session id. The final rename keeps the reader from seeing only the first
    // line.
    test::writeBytes(folder / "probe.sh", "pwd > probe.tmp\n"
                                          "cut -d' ' -f6 /proc/$$/stat >> probe.tmp\n"
                                          "mv probe.tmp probe.txt\n");
    ASSERT_TRUE(startDetachedScript(folder / "probe.sh", folder.path()));
    const std::string probe = awaitFile(folder / "probe.txt");
    const std::size_t lineEnd = probe.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << probe;
    // Symbolic links in the temporary path are resolved before the comparison with what the script
    // printed.
    EXPECT_EQ(probe.substr(0, lineEnd), fs::canonical(folder.path()).string());
    // A session of its own: the script does not end with this process's terminal or group.
    EXPECT_NE(std::stol(probe.substr(lineEnd + 1)), static_cast<long>(getsid(0)));

    // The script itself exists here; the missing working directory alone must make the start fail.
    EXPECT_FALSE(startDetachedScript(folder / "probe.sh", folder / "missing"));
}

TEST(DetachedStartTest, HandOverRemovesTheOldClientAndItselfThenStartsTheNewOne)
{
    test::TempFolder folder;
    test::writeBytes(folder / "old-client", "old");
    test::writeBytes(folder / "new-client",
                     "#!/bin/sh\necho started > started.tmp\nmv started.tmp started.txt\n");
    // The hand-over script runs the new client with exec, which needs the execute permission.
    fs::permissions(folder / "new-client", fs::perms::owner_all);

    ProcessControl process;
    process.startDetached = startDetachedScript;
    ASSERT_TRUE(
        startHandOver(HandOver{0, "handover.sh", "old-client", "new-client"}, folder.path(), process));
    // This file appears only after exec, which follows both rm lines, so the two checks below need
    // no waiting.
    EXPECT_EQ(awaitFile(folder / "started.txt"), "started\n");
    EXPECT_FALSE(fs::exists(folder / "old-client"));
    EXPECT_FALSE(fs::exists(folder / "handover.sh"));
}

} // namespace
} // namespace orvane
