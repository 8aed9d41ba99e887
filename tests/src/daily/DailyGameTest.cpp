/*
 * Plays whole rounds of the daily overlay and checks the stars, error count and best time they
 * leave behind. ResetState(true) and then UpdateGUI(cells) open a round, before or after the
 * overlay is made; the tests then write timer and errorsCount by hand and call Complete(). The
 * result goes to PrefsStore as day, year and stars under the key of the day played, and the best
 * time to the LevelProgressControl holder. Tests that file a result fix the clock first, because
 * the day names come from it.
 */
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/PrefsStore.h"
#include "src/daily/DailyGame.h"
#include "src/daily/GetNameScript.h"
#include "src/daily/LevelProgressControl.h"
#include "tests/src/core/CoreFixture.h"

#include <gtest/gtest.h>

namespace {
class DailyOverlay : public CoreFixture {
protected:
    void TearDown() override
    {
        // Daily mode is static state that exists apart from any overlay, so it is switched off
        // here; otherwise the next test could begin in daily mode.
        DailyGame::ResetState(false);
        CoreFixture::TearDown();
    }
    // Fixes the clock at a UTC time. Day names run eight hours behind it, so hour 12 is 04:00 on
    // the same date.
    static void At(int year, int month, int day, int hour)
    {
        Clock::SetFixed(Clock::FromCivil(CivilTime{year, month, day, hour, 0, 0, 0, 0}));
    }
    DailyGame& MakeOverlay()
    {
        DailyGame* overlay = GameObject::Create("DailyGame")->AddComponent<DailyGame>();
        Platform().Step();
        return *overlay;
    }
    LevelProgressControl& MakeHolder(const std::string& played)
    {
        LevelProgressControl* holder = GameObject::Create("LevelProgressControl")->AddComponent<LevelProgressControl>();
        Platform().Step();
        holder->puzzleBasename = played;
        return *holder;
    }
    static std::string Record(const char* key) { return PrefsStore::GetString(key); }
};
}  // namespace

TEST_F(DailyOverlay, StarsFollowTheTimeAndTheErrors)
{
    DailyGame& overlay = MakeOverlay();
    overlay.numberOfCells = 10;   // n = 10, increments of 5 s
    // 3 stars need at most 15 s and 2 errors, 2 stars at most 20 s and 9 errors, 1 star at most 25
    // s whatever the errors. The limits are tried on the boundary and just past it: 20.0 s with 10
    // errors drops to 1 star.
    const struct { float seconds; int errors; int stars; } cases[] = {
        {0.0f, 0, 3},   {15.0f, 2, 3},  {15.0f, 3, 2},  {15.1f, 0, 2}, {20.0f, 9, 2},
        {20.0f, 10, 1}, {20.1f, 0, 1},  {25.0f, 500, 1}, {25.1f, 0, 0}, {600.0f, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s, " + std::to_string(c.errors) + " errors");
        overlay.timer = c.seconds;
        overlay.errorsCount = c.errors;
        EXPECT_EQ(overlay.CalculateStarsWon(), c.stars);
    }
}

TEST_F(DailyOverlay, TheReportedTimeRoundsHalvesToTheEvenSecond)
{
    // A half goes to the even neighbour, so 12.5 gives 12 but 13.5 gives 14. Halves are exact in a
    // float, so these are true ties.
    const struct { float seconds; long long reported; } cases[] = {
        {12.5f, 12}, {13.5f, 14}, {12.49f, 12}, {12.51f, 13}, {0.5f, 0}, {599.5f, 600}, {7.0f, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(DailyGame::RoundHalfToEven(c.seconds), c.reported);
    }
}

TEST_F(DailyOverlay, ErrorsCountOnlyWhileTheDailyPuzzleIsPlayed)
{
    DailyGame& overlay = MakeOverlay();
    DailyGame::ResetState(true);
    DailyGame::UpdateGUI(40);
    EXPECT_EQ(overlay.puzzleState, DailyGame::PuzzleState::PUZZLE_PLAYING);
    EXPECT_EQ(overlay.numberOfCells, 40);
    DailyGame::IncresetError();
    DailyGame::IncresetError();
    EXPECT_EQ(overlay.errorsCount, 2);
    // Leaving daily mode clears Instance(), so the error reported next is not counted and the
    // total stays 2.
    DailyGame::ResetState(false);
    DailyGame::IncresetError();
    EXPECT_EQ(overlay.errorsCount, 2);
    EXPECT_EQ(DailyGame::Instance(), nullptr);
}

TEST_F(DailyOverlay, AGameReadyBeforeItsOverlayStartsWhenTheOverlayIsMade)
{
    DailyGame::ResetState(true);
    DailyGame::UpdateGUI(25);
    DailyGame& overlay = MakeOverlay();
    EXPECT_EQ(overlay.puzzleState, DailyGame::PuzzleState::PUZZLE_PLAYING);
    EXPECT_EQ(overlay.numberOfCells, 25);
    // The clock runs from the overlay's first frame.
    EXPECT_GT(overlay.timer, 0.0f);
    EXPECT_LT(overlay.timer, 0.1f);
}

TEST_F(DailyOverlay, TodaysResultIsFiledWithItsStarsAndTheBestTimeKept)
{
    At(2024, 3, 5, 12);
    GetNameScript::UpdateDailyRecords();
    const std::string today = GetNameScript::GetDailyIdentity(0);
    LevelProgressControl& holder = MakeHolder(today);
    DailyGame& overlay = MakeOverlay();
    DailyGame::ResetState(true);
    DailyGame::UpdateGUI(100);
    // Written after UpdateGUI, which starts the round. With 100 cells, 104.4 s and one error still
    // earn 3 stars.
    overlay.timer = 104.4f;
    overlay.errorsCount = 1;
    overlay.Complete();
    EXPECT_EQ(Record(GetNameScript::TodayDataKey), today + "-3");
    EXPECT_FLOAT_EQ(holder.dailyTodayPersonalBest, 104.4f);
    // A slower second round keeps the better time.
    DailyGame::UpdateGUI(100);
    overlay.timer = 300.0f;
    overlay.Complete();
    // The record takes the newest stars even when they are worse, here from 3 down to 0.
    EXPECT_EQ(Record(GetNameScript::TodayDataKey), today + "-0");
    EXPECT_FLOAT_EQ(holder.dailyTodayPersonalBest, 104.4f);
}

TEST_F(DailyOverlay, AResultIsFiledUnderTheDayThatWasPlayed)
{
    At(2024, 3, 5, 12);
    GetNameScript::UpdateDailyRecords();
    const struct { int offset; const char* key; } cases[] = {
        {-1, GetNameScript::YesterdayDataKey}, {-2, GetNameScript::EreyesterdayDataKey}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string played = GetNameScript::GetDailyIdentity(c.offset);
        const std::string todayBefore = Record(GetNameScript::TodayDataKey);
        LevelProgressControl& holder = MakeHolder(played);
        DailyGame& overlay = MakeOverlay();
        DailyGame::ResetState(true);
        DailyGame::UpdateGUI(10);
        overlay.timer = 18.0f;
        overlay.Complete();
        EXPECT_EQ(Record(c.key), played + "-2");
        EXPECT_EQ(Record(GetNameScript::TodayDataKey), todayBefore);
        // 600 stands for no best time yet; a round of an earlier day must not lower it.
        EXPECT_FLOAT_EQ(holder.dailyTodayPersonalBest, 600.0f);
        GameObject::Destroy(&overlay.GetGameObject());
        GameObject::Destroy(&holder.GetGameObject());
        // The old holder must be gone before the next round makes its own, because a second holder
        // removes itself while a first one lives.
        Platform().Step();
    }
}

TEST_F(DailyOverlay, MidnightWhileColouringFilesTheResultUnderTheDayStarted)
{
    // 07:00 UTC is still the 4th on the puzzle clock; the 5th begins at 08:00.
    At(2024, 3, 5, 7);
    GetNameScript::UpdateDailyRecords();
    const std::string played = GetNameScript::GetDailyIdentity(0);
    MakeHolder(played);
    DailyGame& overlay = MakeOverlay();
    DailyGame::ResetState(true);
    DailyGame::UpdateGUI(10);
    // The day changes from 064-2024 to 065-2024 with the round open. Nothing here calls
    // UpdateDailyRecords again, so Complete() has to roll the records over for the 3 stars to land
    // under yesterday.
    At(2024, 3, 5, 9);
    overlay.timer = 12.0f;
    overlay.Complete();
    EXPECT_EQ(Record(GetNameScript::YesterdayDataKey), played + "-3");
    EXPECT_EQ(Record(GetNameScript::TodayDataKey), GetNameScript::GetDailyIdentity(0) + "-99");
}

TEST_F(DailyOverlay, FinishingWithoutTheProgressHolderMakesOne)
{
    At(2024, 3, 5, 12);
    GetNameScript::UpdateDailyRecords();
    const std::string today = GetNameScript::GetDailyIdentity(0);
    // No holder exists to name the puzzle, so the stored DataFileKey carries the day played.
    PrefsStore::SetString(GetNameScript::DataFileKey, today);
    ASSERT_EQ(LevelProgressControl::control.Get(), nullptr);
    DailyGame& overlay = MakeOverlay();
    DailyGame::ResetState(true);
    DailyGame::UpdateGUI(10);
    overlay.timer = 30.0f;
    LogCapture log;
    overlay.Complete();
    ASSERT_NE(LevelProgressControl::control.Get(), nullptr);
    EXPECT_EQ(Record(GetNameScript::TodayDataKey), today + "-0");
    EXPECT_FLOAT_EQ(LevelProgressControl::control.Get()->dailyTodayPersonalBest, 30.0f);
    EXPECT_TRUE(log.Contains("no progress holder"));
}
