/*
 * Checks a lock on a folder, held through a named file in it, that tells a second holder the
 * folder is in use. The lock has to end with its owner, whether the object is destroyed or the
 * process is killed, and must not pass to programs the owner starts. To prove this, the tests use
 * real child processes made with fork and posix_spawn.
 */
#include "engine/io/FolderLock.h"

#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>

// POSIX leaves it to the program to declare this; posix_spawn below passes it on.
extern char** environ;

namespace {
constexpr const char* LockName = "game.lock";
}  // namespace

TEST(FolderLock, ASecondHolderFindsTheFolderInUseUntilTheFirstLetsGo)
{
    TempDir dir;
    auto first = std::make_unique<FolderLock>(dir.Path().string(), LockName);
    ASSERT_EQ(first->GetState(), FolderLock::State::Held);
    {
        // Another open of the lock file is another holder, as a second process would be.
        const FolderLock second(dir.Path().string(), LockName);
        // Both holders are in one process, so the lock must belong to the open file: one owned by
        // the process would be granted again here.
        EXPECT_EQ(second.GetState(), FolderLock::State::InUse);
        EXPECT_EQ(second.HolderProcessId(), static_cast<long>(getpid()));
    }
    first.reset();
    const FolderLock third(dir.Path().string(), LockName);
    EXPECT_TRUE(third.IsHeld());
}

TEST(FolderLock, AHolderThatDiesWithoutLettingGoLeavesNoStaleLock)
{
    TempDir dir;
    const std::string folder = dir.Path().string();
    int ready[2];
    // The child reports over this pipe once it has tried for the lock, so the parent does not test
    // too early.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const FolderLock lock(folder, LockName);
        const char held = lock.IsHeld() ? 'y' : 'n';
        // The child leaves only through _exit, which skips destructors; otherwise its copy of the
        // TempDir would act on the parent's folder.
        if (write(ready[1], &held, 1) != 1) _exit(2);
        pause();   // killed here, lock in hand
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    EXPECT_EQ(FolderLock(folder, LockName).GetState(), FolderLock::State::InUse);
    kill(child, SIGKILL);
    int status = 0;
    // kill only sends the signal. The lock is sure to be gone once the child has ended, so wait
    // before trying again.
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(FolderLock(folder, LockName).IsHeld());
}

TEST(FolderLock, AProgramStartedByTheHolderDoesNotKeepTheLock)
{
    TempDir dir;
    const std::string folder = dir.Path().string();
    auto lock = std::make_unique<FolderLock>(folder, LockName);
    ASSERT_TRUE(lock->IsHeld());
    // Like a browser the game opens a link with: it outlives the game.
    pid_t child = 0;
    char sleepPath[] = "/bin/sleep";
    char seconds[] = "30";
    char* arguments[] = {sleepPath, seconds, nullptr};
    // A spawned program inherits descriptors not marked close-on-exec, and an inherited one would
    // keep the lock after the reset below.
    ASSERT_EQ(posix_spawn(&child, sleepPath, nullptr, nullptr, arguments, environ), 0);
    lock.reset();
    EXPECT_TRUE(FolderLock(folder, LockName).IsHeld());
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

TEST(FolderLock, AFolderThatIsNotThereFailsWithALoggedError)
{
    TempDir dir;
    QuietLog log;
    const FolderLock lock((dir / "missing").string(), LockName);
    // Failed is kept apart from InUse, so a missing folder is not mistaken for another running
    // game.
    EXPECT_EQ(lock.GetState(), FolderLock::State::Failed);
    EXPECT_EQ(log.ErrorCount(), 1);
}
