// The client's own files by name: only regular files are read (a FIFO or a folder under a known
// name is refused at once, never waited for), files are written whole under a name of their own,
// and what the client creates is its user's alone.
#include "files/OwnFiles.h"

#include "protocol/PlatformConfig.h"
#include "receive/NumberJournal.h"
#include "store/LocalStore.h"
#include "store/OwnPreferences.h"
#include "support/JournalClock.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"
#include "update/UpdateSignature.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace orvane {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OwnFiles, OnlyARegularFileIsRead)
{
    test::TempFolder folder;
    test::writeBytes(folder / "plain", "a=1\n");
    test::writeBytes(folder / "large", std::string(4097, 'x'));
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    fs::create_directory(folder / "folder");
    fs::create_symlink(folder / "plain", folder / "link");
    struct Case {
        const char* name;
        FileRead::Outcome outcome;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"plain", FileRead::Outcome::Read, "a=1\n"},   {"link", FileRead::Outcome::Read, "a=1\n"},
        {"large", FileRead::Outcome::TooLarge, ""},    {"fifo", FileRead::Outcome::NotRegular, ""},
        {"folder", FileRead::Outcome::NotRegular, ""}, {"missing", FileRead::Outcome::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileRead read = readRegularFile(folder / c.name, 4096);
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_EQ(read.bytes, c.bytes);
    }
    EXPECT_EQ(fileKind(folder / "plain"), FileKind::Regular);
    EXPECT_EQ(fileKind(folder / "fifo"), FileKind::Other);
    EXPECT_EQ(fileKind(folder / "missing"), FileKind::Missing);
}

TEST(OwnFiles, EveryFileTheClientOpensByNameMayBeAFifoWithoutStoppingIt)
{
    // Each reader on a FIFO under its file's name: none may wait for a writer that never comes
    // (the test would hang), and each goes on as with a file it cannot use.
    struct Case {
        const char* file;
        std::function<bool(const fs::path& folder)> goesOn;
    };
    const std::vector<Case> cases = {
        {"Orvane.prefs",
         [](const fs::path& folder) {
             return OwnPreferences(folder.string()).load() == OwnOptions{};
         }},
        {"platform.ini",
         [](const fs::path& folder) {
             std::ostringstream errors;
             const PlatformConfig config = loadPlatformConfig(folder, errors);
             return config.accountApiBase == builtInPlatformConfig().accountApiBase &&
                    errors.str().find("not a regular file") != std::string::npos;
         }},
        {"Ke.data",
         [](const fs::path& folder) {
             LocalStore store(folder.string());
             return store.prepare() && store.loadSettings().has_value() &&
                    fileKind(folder / "Ke.data") == FileKind::Regular;
         }},
        {"Orvane.journal",
         [](const fs::path& folder) {
             const NumberJournal journal(folder.string(), support::fixedJournalSeconds);
             return journal.isOpen() && fileKind(folder / "Orvane.journal") == FileKind::Regular;
         }},
        {"orvane.new",
         [](const fs::path& folder) {
             return !verifyFileSignature(folder / "orvane.new", std::string(64, 's'), std::string(64, '0'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::TempFolder folder;
        ASSERT_EQ(::mkfifo((folder / c.file).c_str(), 0600), 0);
        EXPECT_TRUE(c.goesOn(folder.path()));
    }
}

TEST(OwnFiles, AFileWrittenWholeReplacesTheOldOneAndIsTheUsersAlone)
{
    test::TempFolder folder;
    ::umask(022);
    const fs::path target = folder / "Orvane.prefs";
    test::writeBytes(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    ASSERT_TRUE(writeFileWhole(target, "new"));
    EXPECT_EQ(test::readBytes(target), "new");
    EXPECT_EQ(modeOf(target), 0600u);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Orvane.prefs"}) << "no temporary file left";

    // A write that cannot happen (the target's name is a folder) leaves everything as it was.
    fs::create_directory(folder / "taken");
    EXPECT_FALSE(writeFileWhole(folder / "taken", "bytes"));
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"Orvane.prefs", "taken"}));

    // Nor may another user replace it in a folder they cannot write.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    EXPECT_TRUE(
        test::runUnprivileged(folder.path().string(), [&] { return !writeFileWhole(target, "theirs"); }));
    EXPECT_EQ(test::readBytes(target), "new");
}

TEST(OwnFiles, WritersAtTheSameTimeEachWriteAWholeFile)
{
    // Two writers of one file (two clients on one folder, or a save while another runs): every
    // write succeeds and the file is always one of them whole.
    test::TempFolder folder;
    const fs::path target = folder / "Orvane.prefs";
    const std::string first(3000, 'a');
    const std::string second(5000, 'b');
    constexpr int kWrites = 300;
    std::atomic<int> failed{0};
    std::atomic<int> torn{0};
    std::atomic<bool> writing{true};
    std::thread reader([&] {
        while (writing) {
            const FileRead read = readRegularFile(target, 1 << 20);
            if (read.outcome == FileRead::Outcome::Read && read.bytes != first && read.bytes != second) {
                ++torn;
            }
        }
    });
    std::vector<std::thread> writers;
    for (const std::string* text : {&first, &second}) {
        writers.emplace_back([&, text] {
            for (int i = 0; i < kWrites; ++i) {
                failed += writeFileWhole(target, *text) ? 0 : 1;
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    writing = false;
    reader.join();
    EXPECT_EQ(failed, 0) << "of " << 2 * kWrites;
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Orvane.prefs"});
}

TEST(OwnFiles, FoldersAndFilesTheClientCreatesAreTheUsersAlone)
{
    test::TempFolder folder;
    ::umask(022);
    const fs::path deep = folder / "Orvane用户端数据" / "收支明细";
    ASSERT_TRUE(createOwnFolders(deep));
    EXPECT_EQ(modeOf(folder / "Orvane用户端数据"), 0700u);
    EXPECT_EQ(modeOf(deep), 0700u);
    EXPECT_TRUE(createOwnFolders(deep)) << "an existing folder is fine";

    const fs::path file = folder / "Orvane.journal";
    ASSERT_TRUE(ensurePrivateFile(file));
    EXPECT_EQ(modeOf(file), 0600u);
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    ASSERT_TRUE(ensurePrivateFile(file));
    EXPECT_EQ(modeOf(file), 0600u);

    LocalStore store(folder.path().string());
    ASSERT_TRUE(store.prepare());
    EXPECT_EQ(modeOf(folder / "Ke.data"), 0600u);
    ASSERT_TRUE(OwnPreferences(folder.path().string()).save(OwnOptions{}));
    EXPECT_EQ(modeOf(folder / "Orvane.prefs"), 0600u);
}

} // namespace
} // namespace orvane
