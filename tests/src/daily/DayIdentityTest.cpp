/*
 * Checks how a moment in time becomes a day identity such as 065-2024, and how three stored
 * records follow the calendar. Each record is an identity plus a star field, where 99 means not
 * completed. UpdateDailyRecords works from the fixed clock, while CheckDailyPrefDataExists and
 * CalcDailyPrefDateDiff are given the three identities directly, so creating and rolling over can
 * be tested apart. The best time belongs to today alone and returns to 600 when a new today
 * begins.
 */
#include <chrono>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/PrefsStore.h"
#include "src/daily/GetNameScript.h"
#include "src/daily/LevelProgressControl.h"
#include "tests/src/core/CoreFixture.h"

#include <gtest/gtest.h>

namespace {
class DayIdentity : public CoreFixture {
protected:
    static void At(int year, int month, int day, int hour, int minute = 0)
    {
        Clock::SetFixed(Clock::FromCivil(CivilTime{year, month, day, hour, minute, 0, 0, 0}));
    }
    static std::string Today() { return PrefsStore::GetString(GetNameScript::TodayDataKey); }
    static std::string Yesterday() { return PrefsStore::GetString(GetNameScript::YesterdayDataKey); }
    static std::string Ereyesterday() { return PrefsStore::GetString(GetNameScript::EreyesterdayDataKey); }
    static void Store(const std::string& today, const std::string& yesterday, const std::string& ereyesterday)
    {
        PrefsStore::SetString(GetNameScript::TodayDataKey, today);
        PrefsStore::SetString(GetNameScript::YesterdayDataKey, yesterday);
        PrefsStore::SetString(GetNameScript::EreyesterdayDataKey, ereyesterday);
    }
};
}  // namespace

TEST_F(DayIdentity, TheIdentityIsTheDayOfTheYearOnAClockEightHoursBehindUtc)
{
    // Eight hours and the offset in days both count: 2021-01-01 07:00 is still 31 December 2020,
    // day 366 of a leap year, and 09:00 with offset -1 reaches the same day.
    const struct { int year, month, day, hour, minute, offset; const char* identity; } cases[] = {
        {2019, 1, 5, 12, 0, 0, "005-2019"},   {2024, 3, 5, 7, 59, 0, "064-2024"},  // still the 4th on the puzzle clock
        {2024, 3, 5, 8, 0, 0, "065-2024"},    {2020, 12, 31, 12, 0, 0, "366-2020"},
        {2021, 1, 1, 7, 0, 0, "366-2020"},    {2021, 1, 1, 9, 0, -1, "366-2020"},
        {2021, 1, 2, 9, 0, -2, "366-2020"},   {2019, 1, 1, 9, 0, -1, "365-2018"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identity);
        At(c.year, c.month, c.day, c.hour, c.minute);
        // A new capture for each case, since 366-2020 occurs three times and an earlier line could
        // otherwise satisfy the check.
        LogCapture log;
        EXPECT_EQ(GetNameScript::GetDailyIdentity(c.offset), c.identity);
        EXPECT_TRUE(log.Contains(std::string("Today's identity string: DayOfYear : Year -> ") + c.identity));
    }
}

TEST_F(DayIdentity, TheDaysPictureIsChosenByTheIdentitysHash)
{
    // The indexes fit one hash per identity reduced by the number of pictures: 504 of 1000 becomes
    // 4 of 500 and 4 of 100. A catalogue that changes size can therefore change a day's picture.
    const struct { const char* identity; int pictures; int index; } cases[] = {
        {"005-2019", 100, 86}, {"005-2019", 500, 86}, {"005-2019", 1000, 86},
        {"001-2020", 100, 4},  {"001-2020", 500, 4},  {"001-2020", 1000, 504},
        {"005-2019", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.identity) + " of " + std::to_string(c.pictures));
        EXPECT_EQ(GetNameScript::GetIdentifyIndex(c.identity, c.pictures), c.index);
    }
    LogCapture log;
    // With no pictures there is no valid index, and a remainder by zero is undefined, so the
    // answer is -1 with a log line.
    EXPECT_EQ(GetNameScript::GetIdentifyIndex("005-2019", 0), -1);
    EXPECT_TRUE(log.Contains("empty catalogue"));
}

TEST_F(DayIdentity, MissingRecordsAreCreatedNotCompletedAndForgetTodaysBestTime)
{
    LevelProgressControl* progress = GameObject::Create("Progress")->AddComponent<LevelProgressControl>();
    progress->dailyTodayPersonalBest = 120.0f;
    // The day stored here is not the yesterday passed in, yet the record is kept: this check asks
    // whether a record is present, not which day it names.
    PrefsStore::SetString(GetNameScript::YesterdayDataKey, "063-2024-2");
    GetNameScript::CheckDailyPrefDataExists("065-2024", "064-2024", "063-2024");
    EXPECT_EQ(Today(), "065-2024-99");
    EXPECT_EQ(Yesterday(), "063-2024-2");
    EXPECT_EQ(Ereyesterday(), "063-2024-99");
    // Today's record had to be created, so the best time was dropped. The second call replaces
    // yesterday's record alone and leaves 130 as it is.
    EXPECT_FLOAT_EQ(progress->dailyTodayPersonalBest, 600.0f);
    // A record that reads "nodata" counts as missing too.
    PrefsStore::SetString(GetNameScript::YesterdayDataKey, "nodata");
    progress->dailyTodayPersonalBest = 130.0f;
    GetNameScript::CheckDailyPrefDataExists("065-2024", "064-2024", "063-2024");
    EXPECT_EQ(Yesterday(), "064-2024-99");
    EXPECT_FLOAT_EQ(progress->dailyTodayPersonalBest, 130.0f);
}

TEST_F(DayIdentity, RecordsRollOverByTheDaysBetweenTheStoredTodayAndTheRealOne)
{
    // The arrays run today, yesterday, ereyesterday. One day apart moves two records down and
    // drops the oldest; two days apart turns the stored today into ereyesterday and gives the
    // skipped day 99. A week, a step backwards or an unreadable today gives three fresh records,
    // even where the stored yesterday still names the right day.
    const struct {
        const char* name;
        const char* stored[3];
        const char* now[3];
        const char* expected[3];
    } cases[] = {
        {"one day", {"365-2019-3", "364-2019-2", "363-2019-1"}, {"001-2020", "365-2019", "364-2019"},
         {"001-2020-99", "365-2019-3", "364-2019-2"}},
        {"one day over a leap year's end", {"366-2020-1", "365-2020-2", "364-2020-3"}, {"001-2021", "366-2020", "365-2020"},
         {"001-2021-99", "366-2020-1", "365-2020-2"}},
        {"two days", {"366-2020-1", "365-2020-2", "364-2020-3"}, {"002-2021", "001-2021", "366-2020"},
         {"002-2021-99", "001-2021-99", "366-2020-1"}},
        {"a week", {"058-2024-3", "057-2024-3", "056-2024-3"}, {"065-2024", "064-2024", "063-2024"},
         {"065-2024-99", "064-2024-99", "063-2024-99"}},
        {"the clock went back", {"070-2024-3", "069-2024-3", "068-2024-3"}, {"065-2024", "064-2024", "063-2024"},
         {"065-2024-99", "064-2024-99", "063-2024-99"}},
        {"a record that names no day", {"garbage", "064-2024-3", "063-2024-3"}, {"065-2024", "064-2024", "063-2024"},
         {"065-2024-99", "064-2024-99", "063-2024-99"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.stored[0], c.stored[1], c.stored[2]);
        PrefsStore::SetInt(GetNameScript::PersonalBestKey, 95);
        EXPECT_TRUE(GetNameScript::CalcDailyPrefDateDiff(c.now[0], c.now[1], c.now[2]));
        EXPECT_EQ(Today(), c.expected[0]);
        EXPECT_EQ(Yesterday(), c.expected[1]);
        EXPECT_EQ(Ereyesterday(), c.expected[2]);
        EXPECT_EQ(PrefsStore::GetInt(GetNameScript::PersonalBestKey), 600);
    }
}

TEST_F(DayIdentity, TheSameDayTwiceChangesAndWritesNothing)
{
    Store("065-2024-3", "064-2024-2", "063-2024-1");
    PrefsStore::SetInt(GetNameScript::PersonalBestKey, 95);
    // The return value says whether the records changed. On the same day it is false, and the best
    // time stays 95 instead of going to 600.
    EXPECT_FALSE(GetNameScript::CalcDailyPrefDateDiff("065-2024", "064-2024", "063-2024"));
    EXPECT_EQ(Today(), "065-2024-3");
    EXPECT_EQ(Yesterday(), "064-2024-2");
    EXPECT_EQ(Ereyesterday(), "063-2024-1");
    EXPECT_EQ(PrefsStore::GetInt(GetNameScript::PersonalBestKey), 95);
}

TEST_F(DayIdentity, UpdatingTheRecordsUsesThePuzzleClocksDays)
{
    At(2020, 1, 1, 9);   // 001-2020 on the puzzle clock
    Store("365-2019-3", "364-2019-2", "363-2019-1");
    GetNameScript::UpdateDailyRecords();
    EXPECT_EQ(Today(), "001-2020-99");
    EXPECT_EQ(Yesterday(), "365-2019-3");
    EXPECT_EQ(Ereyesterday(), "364-2019-2");
    // First use: all three appear, not completed.
    PrefsStore::Clear();
    GetNameScript::UpdateDailyRecords();
    EXPECT_EQ(Today(), "001-2020-99");
    EXPECT_EQ(Yesterday(), "365-2019-99");
    EXPECT_EQ(Ereyesterday(), "364-2019-99");
}

TEST_F(DayIdentity, StarsAreTheRecordsThirdField)
{
    // A missing or non-numeric third field reads as 99, the mark of a new record, so it counts as
    // not completed and not as zero stars.
    const struct { const char* record; int stars; } cases[] = {
        {"064-2024-2", 2}, {"064-2024-0", 0}, {"064-2024-99", 99}, {"064-2024", 99}, {"064-2024-x", 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        PrefsStore::SetString(GetNameScript::TodayDataKey, c.record);
        EXPECT_EQ(GetNameScript::GetDailyStars(GetNameScript::TodayDataKey), c.stars);
    }
}

TEST_F(DayIdentity, DateTextsNameTheMonthAndTheTwoDigitDay)
{
    // This is 12:00 on the puzzle clock. Offset -5 goes back over New Year to 31 December.
    At(2024, 1, 5, 20);   // 5 January on the puzzle clock
    EXPECT_EQ(GetNameScript::GetDailyDateDayString(0), "05");
    EXPECT_EQ(GetNameScript::GetDailyDateString(0), "Jan 05");
    EXPECT_EQ(GetNameScript::GetDailyDateString(-5), "Dec 31");
    EXPECT_EQ(GetNameScript::GetDailyDateDayString(-1), "04");
}

TEST_F(DayIdentity, TheFetchedFlagIsKeptPerDay)
{
    EXPECT_FALSE(GetNameScript::DailyDataExists("005-2019"));
    GetNameScript::SetDailyDataExists("005-2019");
    EXPECT_TRUE(GetNameScript::DailyDataExists("005-2019"));
    // The key is built from the identity, one per day, so setting 005-2019 leaves 006-2019 unset.
    EXPECT_EQ(PrefsStore::GetString("Daily-005-2019"), "1");
    EXPECT_FALSE(GetNameScript::DailyDataExists("006-2019"));
}
