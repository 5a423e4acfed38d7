// The settings file survives a writer killed at any moment, and a file or folder that cannot be
// written gives failures, never lost data.
#include "store/SqliteHandle.h"
#include "store/StoreFixture.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>

namespace orvane {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> strayFiles(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "Ke.data" && name != "Ke.data-journal") {
            found.push_back(name);
        }
    }
    return found;
}

std::string integrity(const fs::path& file)
{
    SqliteDatabase db(file.string(), SQLITE_OPEN_READONLY);
    const auto rows = db.query("PRAGMA integrity_check");
    return rows && !rows->empty() ? rows->front().front() : "<unreadable>";
}

// Saves ever larger numbers into three columns at once and adds and removes a rule each time,
// until it is killed. Never returns.
[[noreturn]] void writeForever(const fs::path& folder)
{
    LocalStore store(folder.string());
    store.prepare();
    const std::optional<Settings> start = store.loadSettings();
    for (long n = start ? start->pollIntervalSeconds + 1 : 1;; ++n) {
        const std::string value = std::to_string(n);
        SettingsUpdate update;
        update.pollIntervalSeconds = value;
        update.timeoutMinutes = value;
        update.refreshSeconds = value;
        store.saveSettings(update);
        store.addRule(value, "front" + value, "after" + value);
        for (const CodeRule& rule : store.listRules()) {
            if (rule.sid != value) {
                store.deleteRule(rule.id);
            }
        }
    }
}

TEST(StoreSurvival, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewValues)
{
    test::TempFolder folder;
    const fs::path file = folder / "Ke.data";
    {
        LocalStore store(folder.path().string());
        ASSERT_TRUE(store.prepare());
        // The template's three numbers differ; start from one value so a writer killed before its
        // first update still leaves them equal.
        SettingsUpdate start;
        start.pollIntervalSeconds = start.timeoutMinutes = start.refreshSeconds = "8";
        ASSERT_TRUE(store.saveSettings(start));
    }
    std::mt19937 random(12345);
    long committed = 8; // the template's interval
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            writeForever(folder.path());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 80));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        LocalStore reader(folder.path().string());
        ASSERT_TRUE(reader.prepare());
        const std::optional<Settings> settings = reader.loadSettings();
        ASSERT_TRUE(settings);
        // One update writes the three columns: they never disagree, and what was there before
        // the writer started is never lost.
        EXPECT_EQ(settings->timeoutMinutes, settings->pollIntervalSeconds);
        EXPECT_EQ(settings->refreshSeconds, settings->pollIntervalSeconds);
        const long now = settings->pollIntervalSeconds;
        EXPECT_GE(now, committed);
        committed = now;
        for (const CodeRule& rule : reader.listRules()) {
            EXPECT_EQ(rule.front, "front" + rule.sid);
            EXPECT_EQ(rule.after, "after" + rule.sid);
        }
        EXPECT_EQ(integrity(file), "ok");
        EXPECT_EQ(strayFiles(folder.path()), std::vector<std::string>{});
    }
    EXPECT_GT(committed, 8) << "the writer never got a single save through";
}

// Runs check in a child process that may not write where its owner may not: root drops to an
// ordinary user first (the folder is handed to that user). The child's exit code is the result.
int runUnprivileged(const fs::path& folder, const std::function<int()>& check)
{
    constexpr uid_t kNobody = 65534;
    const bool root = geteuid() == 0;
    if (root) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) {
                return 100;
            }
        }
        if (chown(folder.c_str(), kNobody, kNobody) != 0) {
            return 101;
        }
    }
    const pid_t child = fork();
    if (child == 0) {
        if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(102);
        }
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 103;
}

class ReadOnlyStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        LocalStore store(folder.path().string());
        ASSERT_TRUE(store.prepare());
        SettingsUpdate update;
        update.pollIntervalSeconds = "21";
        store.saveSettings(update);
        ASSERT_TRUE(store.addRule("77", "a", "b"));
        before = test::readBytes(file);
    }

    // Every write fails and says so; reads still work; nothing is moved, replaced or changed.
    void expectWritesFailWithoutLoss(fs::perms folderPerms, fs::perms filePerms)
    {
        fs::permissions(file, filePerms);
        const int result = runUnprivileged(folder.path(), [&] {
            fs::permissions(folder.path(), folderPerms);
            LocalStore store(folder.path().string());
            if (!store.prepare()) {
                return 1;
            }
            const std::optional<Settings> settings = store.loadSettings();
            if (!settings || settings->pollIntervalSeconds != 21 || !store.ruleExists("77")) {
                return 2;
            }
            SettingsUpdate update;
            update.pollIntervalSeconds = "99";
            if (store.saveSettings(update) || store.addRule("5", "x", "y") || store.deleteRule("4")) {
                return 3;
            }
            return store.loadSettings()->pollIntervalSeconds == 21 ? 0 : 4;
        });
        fs::permissions(folder.path(), fs::perms::owner_all);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(test::readBytes(file) == before) << "the file changed";
        EXPECT_EQ(strayFiles(folder.path()), std::vector<std::string>{});
    }

    test::TempFolder folder;
    fs::path file = folder / "Ke.data";
    std::string before;
};

TEST_F(ReadOnlyStoreTest, AFileInAReadOnlyFolderIsReadButNeverReplaced)
{
    expectWritesFailWithoutLoss(fs::perms::owner_read | fs::perms::owner_exec,
                                fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ReadOnlyStoreTest, AReadOnlyFileIsReadButNeverReplaced)
{
    expectWritesFailWithoutLoss(fs::perms::owner_all, fs::perms::owner_read);
}

TEST_F(ReadOnlyStoreTest, AFileThatNeedsARollbackItCannotWriteIsLeftAlone)
{
    // A writer killed in the middle of a change leaves its journal behind; reading the file
    // first means rolling the change back, which a read-only file does not allow.
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        SqliteDatabase db(file.string(), SQLITE_OPEN_READWRITE);
        db.execute("PRAGMA synchronous = OFF"); // as the client writes: the journal is hot at once
        db.execute("BEGIN");
        db.execute("update user_info set interval = 5 where id = 1");
        kill(getpid(), SIGKILL);
    }
    waitpid(writer, nullptr, 0);
    ASSERT_TRUE(fs::exists(folder / "Ke.data-journal"));
    const std::string journal = test::readBytes(folder / "Ke.data-journal");

    fs::permissions(file, fs::perms::owner_read);
    const int result = runUnprivileged(folder.path(), [&] {
        LocalStore store(folder.path().string());
        SettingsUpdate update;
        update.pollIntervalSeconds = "99";
        const bool failed = !store.prepare() && !store.isOpen() && !store.loadSettings() &&
                            !store.saveSettings(update) && store.listRules().empty();
        return failed ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(test::readBytes(file) == before) << "the file changed";
    EXPECT_TRUE(test::readBytes(folder / "Ke.data-journal") == journal) << "the journal changed";
    EXPECT_EQ(strayFiles(folder.path()), std::vector<std::string>{});

    // Once the file may be written again, the change is rolled back and nothing is lost.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    LocalStore store(folder.path().string());
    ASSERT_TRUE(store.prepare());
    EXPECT_EQ(store.loadSettings()->pollIntervalSeconds, 21);
    EXPECT_TRUE(store.ruleExists("77"));
}

TEST_F(ReadOnlyStoreTest, NoFileInAReadOnlyFolderLeavesTheStoreClosed)
{
    fs::remove(file);
    const int result = runUnprivileged(folder.path(), [&] {
        fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
        LocalStore store(folder.path().string());
        SettingsUpdate update;
        update.pollIntervalSeconds = "99";
        const bool failed = !store.prepare() && !store.isOpen() && !store.loadSettings() &&
                            !store.saveSettings(update) && !store.addRule("5", "x", "y");
        return failed ? 0 : 1;
    });
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(strayFiles(folder.path()), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(file));
}

} // namespace
} // namespace orvane
