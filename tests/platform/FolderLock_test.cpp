// One client per folder: the lock of the run directory is held by one process at a time, a
// successor started while its predecessor still ends gets it once that one lets go, and a folder
// that allows no lock file stops no one.
#include "platform/FolderLock.h"

#include "support/TempFolder.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace orvane {
namespace {

using namespace std::chrono_literals;

TEST(FolderLock, OneHolderAtATimeAndTheNextWhenItLetsGo)
{
    test::TempFolder folder;
    auto first = std::make_unique<FolderLock>(folder.path().string(), 0ms);
    ASSERT_EQ(first->outcome(), FolderLock::Outcome::Taken);
    EXPECT_EQ(FolderLock(folder.path().string(), 0ms).outcome(), FolderLock::Outcome::HeldElsewhere);
    EXPECT_EQ(std::filesystem::status(folder / FolderLock::kFileName).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // A successor that waits gets the lock as soon as the first ends.
    std::thread ending([&] {
        std::this_thread::sleep_for(200ms);
        first.reset();
    });
    const FolderLock successor(folder.path().string(), 10s);
    ending.join();
    EXPECT_EQ(successor.outcome(), FolderLock::Outcome::Taken);
}

TEST(FolderLock, AFolderThatAllowsNoLockFileStopsNoOne)
{
    test::TempFolder fifo;
    ASSERT_EQ(::mkfifo((fifo / FolderLock::kFileName).c_str(), 0600), 0);
    EXPECT_EQ(FolderLock(fifo.path().string(), 0ms).outcome(), FolderLock::Outcome::Unavailable);

    test::TempFolder readOnly;
    ASSERT_EQ(::chmod(readOnly.path().c_str(), 0555), 0);
    EXPECT_TRUE(test::runUnprivileged(readOnly.path().string(), [&] {
        return FolderLock(readOnly.path().string(), 0ms).outcome() == FolderLock::Outcome::Unavailable;
    }));
}

} // namespace
} // namespace orvane
