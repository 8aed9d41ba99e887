/*
 * Tests small core services: events, GUIDs, random numbers, the clock, the log and frame time.
 * Random, Clock, Log and Time are reached through static calls and share their state across the
 * program, so a test that fixes the clock or silences the log undoes it before it ends.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

TEST(Event, InvokesListenersInOrderAndSurvivesUnsubscribingDuringInvoke)
{
    Event<int> changed;
    std::vector<int> seen;
    // Declared ahead of the first listener, which captures it by reference. The token is filled in
    // by the second Subscribe, before an Invoke reads it.
    Event<int>::Token second = 0;
    changed.Subscribe([&](int v) {
        seen.push_back(v);
        changed.Unsubscribe(second);
    });
    second = changed.Subscribe([&](int v) { seen.push_back(v * 10); });
    changed.Invoke(1);
    changed.Invoke(2);
    // Invoke(1) pushes 1 and removes the second listener before its turn, so 10 never appears.
    // Invoke(2) pushes 2 and unsubscribes the same token again, which changes nothing.
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(changed.ListenerCount(), 1u);
}

TEST(Guid, IsVersionFourLowerCaseHyphenatedAndUnique)
{
    // The fixed 4 is the version digit. The fourth group starts with 8, 9, a or b because the
    // variant sets its top two bits to 10.
    const std::regex shape("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string guid = Guid::NewGuidText();
        EXPECT_TRUE(std::regex_match(guid, shape)) << guid;
        seen.insert(guid);
    }
    // A set drops duplicates, so a repeated GUID would make it smaller than 200.
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Random, SameSeedSameSequenceAndRangesHold)
{
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 10));
    Random::InitState(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 10), first[static_cast<std::size_t>(i)]);
    // The upper end is exclusive: Range(0, 10) gives 0 to 9. An empty range such as (5, 5) gives
    // its lower bound.
    for (int v : first) EXPECT_TRUE(v >= 0 && v < 10);
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(Clock, FixedClockMovesOnlyWhenAdvancedAndLocalTimeUsesTheOffset)
{
    using namespace std::chrono;
    const Clock::TimePoint noon = Clock::FromCivil({2026, 12, 27, 12, 0, 0, 0, 0});
    Clock::SetFixed(noon);
    Clock::SetUtcOffset(minutes(-8 * 60));
    EXPECT_EQ(Clock::UtcNow(), noon);
    Clock::Advance(seconds(90));
    const CivilTime utc = Clock::ToCivil(Clock::UtcNow());
    const CivilTime local = Clock::ToCivil(Clock::LocalNow());
    EXPECT_EQ(utc.hour, 12);
    EXPECT_EQ(utc.minute, 1);
    EXPECT_EQ(utc.second, 30);
    // 12:01:30 UTC less 480 minutes is 04:01:30 on the same day.
    EXPECT_EQ(local.hour, 4);
    EXPECT_EQ(local.day, 27);
    EXPECT_EQ(utc.dayOfWeek, 0) << "27 December 2026 is a Sunday";
    Clock::UseSystem();
    Clock::SetUtcOffset(std::nullopt);
}

TEST(Log, ListenersSeeEveryLineWithItsLevel)
{
    LogCapture capture;
    Log::SetEcho(false);
    Log::Warning("net: slow");
    Log::Error("io: broken");
    Log::SetEcho(true);
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].first, LogLevel::Warning);
    EXPECT_EQ(capture.Lines()[1].second, "io: broken");
}

TEST(Log, TheConsoleShowsLinesFromItsLevelUpWhileListenersGetThemAll)
{
    LogCapture capture;
    Log::SetConsoleLevel(LogLevel::Warning);
    // Echo stays on here, since the console text is what is checked: two of the four lines pass
    // the Warning level, while the capture gets all four.
    testing::internal::CaptureStderr();
    Log::Debug("LoadFromFile a.dat");
    Log::Info("Main menu initialize");
    Log::Warning("net: slow");
    Log::Error("io: broken");
    const std::string console = testing::internal::GetCapturedStderr();
    Log::SetConsoleLevel(LogLevel::Debug);
    EXPECT_EQ(console, "warning: net: slow\nerror: io: broken\n");
    ASSERT_EQ(capture.Lines().size(), 4u);
    EXPECT_EQ(capture.Lines()[0], std::make_pair(LogLevel::Debug, std::string("LoadFromFile a.dat")));

    testing::internal::CaptureStderr();
    Log::Debug("LoadFromFile b.dat");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "debug: LoadFromFile b.dat\n");
}

TEST(Time, TheSmoothedFrameTimeKeepsASteadyFrameTimeAndSpreadsASlowFrame)
{
    Time::Reset();
    constexpr double Frame = 1.0 / 30.0;
    for (int i = 0; i < 5; ++i) {
        Time::Advance(Frame);
        // Holds from the first frame on, so the smoothing does not climb up from zero after a
        // reset.
        EXPECT_FLOAT_EQ(Time::SmoothDeltaTime(), Time::DeltaTime());
    }
    Time::Advance(0.5);   // a hitch
    EXPECT_GT(Time::SmoothDeltaTime(), Frame);
    // A single 0.5 s frame must move the smoothed value by less than half its length.
    EXPECT_LT(Time::SmoothDeltaTime(), 0.25);
    float previous = Time::SmoothDeltaTime();
    for (int i = 0; i < 20; ++i) {
        Time::Advance(Frame);
        EXPECT_LT(Time::SmoothDeltaTime(), previous);   // back down, frame by frame
        previous = Time::SmoothDeltaTime();
    }
    EXPECT_NEAR(Time::SmoothDeltaTime(), Frame, 0.05 * Frame);
    // Scaled time is what it smooths: a stopped game's effects come to rest.
    Time::SetTimeScale(0.0f);
    // At scale zero each frame adds a delta of 0, so the smoothed value decays towards zero.
    for (int i = 0; i < 40; ++i) Time::Advance(Frame);
    EXPECT_LT(Time::SmoothDeltaTime(), 0.001f);
    Time::Reset();
}
