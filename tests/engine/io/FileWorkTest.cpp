/*
 * Checks file work done on a separate thread: a job is started for a path, runs there, and hands
 * over its answer and its log lines on the caller's side. File operations on the same path, or
 * listings of the folder around it, must wait for that job, while unrelated folders must not. With
 * the thread switched off, the same call does the work in place. The tests switch it on through a
 * guard object and control timing with waits, a sleep or a promise.
 */
#include "engine/io/FileWork.h"

#include "engine/io/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

namespace {
// A guard object, because a failing ASSERT returns from the test early and the thread must be
// switched off then too. Declare it after the TempDir: locals are destroyed in reverse order, so
// the thread is switched off before the folder is removed.
struct FileThread {
    FileThread() { FileWork::SetEnabled(true); }
    ~FileThread() { FileWork::SetEnabled(false); }
    FileThread(const FileThread&) = delete;
    FileThread& operator=(const FileThread&) = delete;
};

// What a job saw of its own run.
struct Ran {
    // Taken inside the job, so the test can compare it with its own thread.
    std::thread::id thread;
    bool written = false;
};
}  // namespace

TEST(FileWork, WorkRunsOnItsOwnThreadAndItsLinesAreWrittenWhenItsAnswerIsTaken)
{
    TempDir dir;
    const std::string path = (dir / "picture.bin").string();
    const FileThread thread;
    LogCapture log;
    auto job = FileWork::Start<Ran>(path, [path] {
        Log::Info("first line of the work");
        const bool written = Files::ReplaceAtomically(path, std::string_view("bytes"), FileDurability::Cache);
        Log::Warning("second line of the work");
        return Ran{std::this_thread::get_id(), written};
    });
    // Waiting for the work does not write its lines; only taking the answer does, as the checks
    // before and after Take show.
    FileWork::WaitForAll();
    ASSERT_TRUE(job->IsDone());
    EXPECT_FALSE(log.Contains("line of the work")) << "a worker's lines wait for the main thread";
    const std::optional<Ran> ran = job->Take();
    ASSERT_TRUE(ran);
    EXPECT_NE(ran->thread, std::this_thread::get_id());
    EXPECT_TRUE(ran->written);
    // Exactly two lines, in the order the job logged them; the ASSERT also guards the indexing
    // below.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], std::make_pair(LogLevel::Info, std::string("first line of the work")));
    EXPECT_EQ(log.Lines()[1], std::make_pair(LogLevel::Warning, std::string("second line of the work")));
}

TEST(FileWork, AFileOperationOnAPathWaitsForTheWorkOnItAndAListingShowsNoTemporaryFile)
{
    TempDir dir;
    const std::string path = (dir / "picture.bin").string();
    ASSERT_TRUE(Files::ReplaceAtomically(path, std::string_view("old"), FileDurability::Cache));
    const FileThread thread;
    auto job = FileWork::Start<bool>(path, [path] {
        // Long enough that the read below starts while the work is still pending; without the wait
        // in Files it would find "old".
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return Files::ReplaceAtomically(path, std::string_view("new"), FileDurability::Cache);
    });
    // Read at once: the read waits for the work instead of seeing the old bytes.
    EXPECT_EQ(Files::ReadAllText(path), "new");
    EXPECT_TRUE(job->IsDone());
    // A temporary file beside the picture would make this a list of two.
    EXPECT_EQ(Files::ListFiles(dir.Path().string()), std::vector<std::string>{path});
    EXPECT_EQ(job->Take(), std::optional<bool>(true));
}

TEST(FileWork, AListingWaitsOnlyForTheWorkInsideItsFolder)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "cache");
    std::filesystem::create_directory(dir / "saves");
    const std::string cached = (dir / "cache" / "picture.bin").string(), saved = (dir / "saves" / "work.bin").string();
    ASSERT_TRUE(Files::ReplaceAtomically(saved, std::string_view("work"), FileDurability::Cache));
    const FileThread thread;
    std::promise<void> release;
    // A shared future can be copied, so the job's lambda keeps its own handle and stays copyable
    // itself.
    std::shared_future<void> released = release.get_future().share();
    auto job = FileWork::Start<bool>(cached, [cached, released] {
        // Held until the test lets it go; a listing that waited for it would find it done after this bound.
        released.wait_for(std::chrono::seconds(30));
        return Files::ReplaceAtomically(cached, std::string_view("picture"), FileDurability::Cache);
    });
    EXPECT_EQ(Files::ListFiles((dir / "saves").string()), std::vector<std::string>{saved});
    // The job cannot have finished by itself yet, as the promise is still unset; done here would
    // mean the listing sat out the 30 seconds.
    EXPECT_FALSE(job->IsDone()) << "the listing of another folder waited for the work";
    // Must come before the next listing, which does wait for this job and would otherwise be held
    // up until the bound runs out.
    release.set_value();
    EXPECT_EQ(Files::ListFiles((dir / "cache").string()), std::vector<std::string>{cached});
    EXPECT_TRUE(job->IsDone());
    EXPECT_EQ(job->Take(), std::optional<bool>(true));
}

TEST(FileWork, WorkNobodyWaitsForAnyMoreStillEndsAndItsLinesAreWrittenLater)
{
    TempDir dir;
    const FileThread thread;
    LogCapture log;
    for (int i = 0; i < 5; ++i) {
        const std::string path = (dir / ("picture" + std::to_string(i) + ".bin")).string();
        // The returned job is not kept, so nothing ever calls Take for it.
        FileWork::Start<bool>(path, [path] {
            Log::Info("cached " + path);
            return Files::ReplaceAtomically(path, std::string_view("bytes"), FileDurability::Cache);
        });   // the answer is dropped at once, as by a routine that stopped with its object
    }
    // The guard's destructor makes this call a second time, so switching off twice has to be
    // harmless.
    FileWork::SetEnabled(false);   // as the game quits
    for (int i = 0; i < 5; ++i) {
        const std::string path = (dir / ("picture" + std::to_string(i) + ".bin")).string();
        EXPECT_EQ(Files::ReadAllText(path), "bytes");
        // Exactly once: the lines are neither lost with the dropped answer nor written twice.
        EXPECT_EQ(log.Count("cached " + path), 1);
    }
    EXPECT_EQ(Files::ListFiles(dir.Path().string()).size(), 5u);
}

TEST(FileWork, OffTheWorkIsDoneInsideStartOnTheCallersThread)
{
    // The tests above rely on their guard to leave the thread off; this one needs it off from the
    // start.
    ASSERT_FALSE(FileWork::Enabled());
    LogCapture log;
    auto job = FileWork::Start<std::thread::id>("", [] {
        Log::Info("done here");
        return std::this_thread::get_id();
    });
    EXPECT_TRUE(job->IsDone());
    EXPECT_EQ(FileWork::Pending(), 0u);
    // The id comes from inside the job, so equality proves that it ran on this thread.
    EXPECT_EQ(job->Take(), std::optional<std::thread::id>(std::this_thread::get_id()));
    EXPECT_TRUE(log.Contains("done here"));
}

TEST(FileWork, WorkThatThrowsAnswersNothingAndIsLogged)
{
    const FileThread thread;
    Log::SetEcho(false);
    LogCapture log;
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void.
    auto job = FileWork::Start<int>("somewhere.bin", []() -> int { throw std::runtime_error("out of memory"); });
    FileWork::WaitForAll();
    // The exception stays inside the job: Take gives an empty optional instead of throwing, and
    // the log carries the path and the exception's text.
    EXPECT_FALSE(job->Take());
    EXPECT_TRUE(log.Contains("io: the work on \"somewhere.bin\" failed (out of memory)"));
    Log::SetEcho(true);
}
