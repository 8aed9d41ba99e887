/*
 * Covers saves whose last steps, such as the rename, finish on another thread after
 * Files::ReplaceAtomically has returned. BackgroundSyncs turns that mode on for one test. The
 * tests then check that reads and listings through Files still see a finished state, that a late
 * failure reaches the log, and that the target keeps its content. WaitForAll is called where a
 * test needs every outstanding replace to be done.
 */
#include "engine/io/PendingReplaces.h"

#include "engine/io/Files.h"
#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>

namespace {
// The switch is shared by the whole process, so the destructor turns it off even when an ASSERT
// leaves the test early. Copying is deleted because a copy's end would turn it off too soon.
struct BackgroundSyncs {
    BackgroundSyncs() { PendingReplaces::SetEnabled(true); }
    ~BackgroundSyncs() { PendingReplaces::SetEnabled(false); }
    BackgroundSyncs(const BackgroundSyncs&) = delete;
    BackgroundSyncs& operator=(const BackgroundSyncs&) = delete;
};
}  // namespace

TEST(PendingReplaces, EveryReadSeesTheLastSaveOfItsPathAtOnce)
{
    TempDir dir;
    const BackgroundSyncs syncs;
    const std::string work = (dir / "work.bin").string(), index = (dir / "index.bin").string();
    // Nothing waits between a save and the read after it, so the read may meet a replace still
    // under way; two saves of work in each round also put one right behind another on the same
    // path.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(Files::ReplaceAtomically(work, "work " + std::to_string(i)));
        ASSERT_TRUE(Files::ReplaceAtomically(index, "index " + std::to_string(i)));
        EXPECT_EQ(Files::ReadAllText(work), "work " + std::to_string(i));
        ASSERT_TRUE(Files::ReplaceAtomically(work, "again " + std::to_string(i)));
        EXPECT_TRUE(Files::Exists(index));
        EXPECT_EQ(Files::ReadAllText(work), "again " + std::to_string(i));
    }
    // A listing never shows a save's temporary file.
    ASSERT_TRUE(Files::ReplaceAtomically((dir / "new.bin").string(), "new"));
    EXPECT_EQ(Files::ListFiles(dir.Path().string()),
              (std::vector<std::string>{index, (dir / "new.bin").string(), work}));
    PendingReplaces::WaitForAll();
    EXPECT_EQ(Files::ReadAllText(index), "index 19");
}

TEST(PendingReplaces, AListingWaitsOnlyForTheReplacesInsideItsFolder)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "saves");
    const std::string schedule = (dir / "schedule.xml").string(), work = (dir / "saves" / "work.bin").string();
    // Saved before the background mode is on, so the held replace below is the only one
    // outstanding.
    ASSERT_TRUE(Files::ReplaceAtomically(work, "work", FileDurability::Cache));
    const BackgroundSyncs syncs;
    std::promise<void> release;
    // A shared_future can be copied, so the lambda keeps its own copy.
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> finished{false};
    // A replace whose last steps take as long as a slow disk's flush, held until the test lets it go.
    PendingReplaces::Finish(schedule, [&finished, released] {
        // The limit of 30 seconds turns a listing that wrongly waits into a failed check below
        // instead of a hang.
        released.wait_for(std::chrono::seconds(30));
        finished = true;
        return ReplaceOutcome{};
    });
    EXPECT_EQ(Files::ListFiles((dir / "saves").string()), std::vector<std::string>{work});
    EXPECT_FALSE(finished) << "the listing of a folder below waited for a replace beside it";
    release.set_value();
    // The list is empty because the held replace wrote no file and work.bin lies one folder down.
    EXPECT_EQ(Files::ListFiles(dir.Path().string()), std::vector<std::string>{});
    EXPECT_TRUE(finished) << "the listing of the replace's own folder did not wait for it";
}

TEST(PendingReplaces, AFailureAfterTheWriteIsLoggedLaterAndKeepsTheTarget)
{
    TempDir dir;
    const BackgroundSyncs syncs;
    // A folder where the file should go: the rename over it fails on the syncing thread.
    std::filesystem::create_directory(dir / "taken");
    QuietLog log;
    // The call succeeds because the bytes were written; the rename fails later, so only the log
    // can tell.
    EXPECT_TRUE(Files::ReplaceAtomically((dir / "taken").string(), "bytes"));
    PendingReplaces::WaitForAll();
    EXPECT_TRUE(log.Contains("io: rename of \"" + (dir / "taken.tmp").string() + "\" to \"" + (dir / "taken").string() + "\" failed"));
    EXPECT_TRUE(log.Contains("keeps its previous content"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken"));
    EXPECT_FALSE(std::filesystem::exists(dir / "taken.tmp"));
}

TEST(PendingReplaces, InjectedFailuresStillFailTheCallAndCacheFilesNeedNoThread)
{
    TempDir dir;
    const BackgroundSyncs syncs;
    const std::string path = (dir / "save.bin").string();
    ASSERT_TRUE(Files::ReplaceAtomically(path, "old"));
    QuietLog log;
    // Armed after the first save so that it strikes the second.
    Files::FailNextReplaceAt(FailPoint::Flush);
    EXPECT_FALSE(Files::ReplaceAtomically(path, "new"));
    EXPECT_EQ(Files::ReadAllText(path), "old");

    const std::string cached = (dir / "cached.png").string();
    EXPECT_TRUE(Files::ReplaceAtomically(cached, "picture", FileDurability::Cache));
    EXPECT_EQ(Files::ReadAllText(cached), "picture");
    // No WaitForAll comes before this: a Cache save is in place when the call returns.
    EXPECT_FALSE(std::filesystem::exists(dir / "cached.png.tmp"));
}
