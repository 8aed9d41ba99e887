/*
 * Checks that work started ahead on another thread keeps its log lines back until its result is
 * taken, and that they are then written, in order, on the taking thread. Holding is also checked
 * by itself with nested holds, whose lines are taken out and written later by hand. QuietLog
 * records what really reaches the log, so the checks compare its lines with an expected list.
 */
#include "engine/core/Ahead.h"
#include "engine/core/Log.h"
#include "tests/support/QuietLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {
using Lines = std::vector<std::pair<LogLevel, std::string>>;
}  // namespace

TEST(Ahead, TheWorksLinesAreWrittenWhereItsResultIsTakenInTheirOrder)
{
    QuietLog log;
    std::atomic<bool> logged{false};
    const std::thread::id taker = std::this_thread::get_id();
    // No lock guards this list; that works only while listeners run on the taking thread alone,
    // which is what the last check asks.
    std::vector<std::thread::id> listenedOn;
    const int listener = Log::AddListener([&](LogLevel, const std::string&) { listenedOn.push_back(std::this_thread::get_id()); });
    Ahead<int> work([&] {
        Log::Error("work: the first file is bad");
        Log::Info("work: the second is read");
        logged = true;
        return 42;
    });
    while (!logged) std::this_thread::yield();
    Log::Info("main: meanwhile");   // the taking thread's own lines are not held
    EXPECT_EQ(log.Lines(), (Lines{{LogLevel::Info, "main: meanwhile"}}));

    EXPECT_EQ(work.Take(), 42);
    EXPECT_EQ(log.Lines(), (Lines{{LogLevel::Info, "main: meanwhile"},
                                  {LogLevel::Error, "work: the first file is bad"},
                                  {LogLevel::Info, "work: the second is read"}}));
    Log::RemoveListener(listener);
    // Three calls are expected: one for the main line and two for the work's lines, which Take
    // writes.
    EXPECT_EQ(listenedOn, std::vector<std::thread::id>(3, taker)) << "listeners ran on the taking thread only";
}

TEST(Ahead, AHoldKeepsItsThreadsLinesUntilTheyAreWrittenAndAnInnerHoldGivesBackTheOuter)
{
    QuietLog log;
    Log::Lines outerLines, innerLines;
    {
        LogHold outer;
        Log::Warning("held: outer");
        {
            LogHold inner;
            Log::Warning("held: inner");
            innerLines = inner.Take();
        }
        Log::Warning("held: outer again");
        // The outer hold has its lines from before and after the inner one, but none of the
        // inner's.
        outerLines = outer.Take();
    }
    EXPECT_TRUE(log.Lines().empty());
    Log::Info("written");
    Log::WriteAll(innerLines);
    Log::WriteAll(outerLines);
    EXPECT_EQ(log.Lines(), (Lines{{LogLevel::Info, "written"},
                                  {LogLevel::Warning, "held: inner"},
                                  {LogLevel::Warning, "held: outer"},
                                  {LogLevel::Warning, "held: outer again"}}));
}

TEST(Ahead, WorkNeverTakenIsWaitedForWhenItGoes)
{
    // Declared outside the block so that it outlives the work, which sets it through a reference.
    std::atomic<bool> finished{false};
    {
        Ahead<std::string> work([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            finished = true;
            return std::string("unused");
        });
    }
    EXPECT_TRUE(finished);
}
