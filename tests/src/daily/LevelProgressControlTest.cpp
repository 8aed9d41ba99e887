/*
 * Checks what the progress holder loads when it is made, what SaveProgressData writes, and how
 * hints and best time stay in range. The level arrays live in a file, with an older file as the
 * fallback, while the hint count, hint time and best time live in PrefsStore. RestartProcess
 * stands between saving and loading, so that values come from storage and not from the earlier
 * holder. One holder at a time is reachable through the static control handle.
 */
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "src/core/PrefsStore.h"
#include "src/daily/GetNameScript.h"
#include "src/daily/LevelProgressControl.h"
#include "src/daily/PlayerData.h"
#include "src/data/Serializer.h"
#include "tests/src/core/CoreFixture.h"

#include <gtest/gtest.h>

namespace {
class ProgressHolder : public CoreFixture {
protected:
    LevelProgressControl& MakeHolder()
    {
        LevelProgressControl* holder = GameObject::Create("LevelProgressControl")->AddComponent<LevelProgressControl>();
        Platform().Step();
        return *holder;
    }
    // Joins the two parts without adding a separator, so a slash has to come from the folder path
    // or from the file constant.
    std::string PathOf(const char* file) const { return DataDir().Path().string() + file; }
};
}  // namespace

TEST_F(ProgressHolder, AFirstStartHasNoBestTimeThreeHintsAndEmptyArrays)
{
    LogCapture log;
    LevelProgressControl& holder = MakeHolder();
    EXPECT_EQ(LevelProgressControl::control.Get(), &holder);
    EXPECT_FLOAT_EQ(holder.dailyTodayPersonalBest, 600.0f);
    EXPECT_EQ(holder.hintPotCount, 3);
    EXPECT_EQ(holder.starsArray.size(), 720u);
    EXPECT_EQ(holder.hintsLastTimeArray.size(), 720u);
    EXPECT_EQ(holder.postcardCompleteStateArray.size(), 60u);
    for (int stars : holder.starsArray) EXPECT_EQ(stars, 0);
    EXPECT_TRUE(PrefsStore::Exists(LevelProgressControl::PuzzleColorIdKey));
    EXPECT_TRUE(PrefsStore::Exists(LevelProgressControl::PuzzleColorKeyKey));
    // Stored scrambled, not as the plain count.
    EXPECT_NE(PrefsStore::GetString(LevelProgressControl::PuzzleColorKeyKey), "3");
    EXPECT_TRUE(log.Contains("LEGACY DATA DOES NOT EXIST"));
}

TEST_F(ProgressHolder, SavedProgressAndBestTimeComeBackAfterARestart)
{
    {
        LevelProgressControl& holder = MakeHolder();
        holder.starsArray[5] = 3;
        // The last slot and a value beyond 32 bits, so a short copy or a narrowed type would show.
        holder.hintsLastTimeArray[719] = 1234567890123LL;
        holder.postcardCompleteStateArray[59] = 2;
        holder.hintPotCount = 41;
        holder.dailyTodayPersonalBest = 123.7f;
        holder.SaveProgressData();
    }
    EXPECT_TRUE(Files::Exists(PathOf(LevelProgressControl::ProgressFile)));
    // The preference is an int, so 123.7 loses its fraction here and comes back as 123.0.
    EXPECT_EQ(PrefsStore::GetInt(GetNameScript::PersonalBestKey), 123);
    RestartProcess();
    LogCapture log;
    LevelProgressControl& again = MakeHolder();
    EXPECT_TRUE(log.Contains("10-CHAPTER FILE EXISTS"));
    EXPECT_EQ(again.starsArray[5], 3);
    EXPECT_EQ(again.hintsLastTimeArray[719], 1234567890123LL);
    EXPECT_EQ(again.postcardCompleteStateArray[59], 2);
    EXPECT_EQ(again.hintPotCount, 41);
    EXPECT_FLOAT_EQ(again.dailyTodayPersonalBest, 123.0f);
}

TEST_F(ProgressHolder, OnlyTheOlderFileIsReadAndTheNextSaveWritesTheNewOne)
{
    PlayerData legacy(LevelProgressControl::LevelsPerPack, LevelProgressControl::NumberOfPacks);
    legacy.completeArray[7] = 1;
    legacy.completeArray.resize(800, 9);   // longer than the holder's: copied only as far as it holds
    ASSERT_TRUE(Serialization::Serializer::SaveToFile(PathOf(LevelProgressControl::LegacyProgressFile), legacy));
    PrefsStore::SetInt(LevelProgressControl::SuggestHintKey, 5);
    LogCapture log;
    LevelProgressControl& holder = MakeHolder();
    EXPECT_TRUE(log.Contains("LEGACY DATA EXISTS"));
    // Loading the older file sets this value back to 0.
    EXPECT_EQ(PrefsStore::GetInt(LevelProgressControl::SuggestHintKey), 0);
    EXPECT_EQ(holder.completeArray[7], 1);
    EXPECT_EQ(holder.completeArray.size(), 720u);
    holder.SaveProgressData();
    EXPECT_TRUE(Files::Exists(PathOf(LevelProgressControl::ProgressFile)));
}

TEST_F(ProgressHolder, BadStoredValuesAndADamagedFileAreAFreshStart)
{
    PrefsStore::SetInt(GetNameScript::PersonalBestKey, 0);
    // The key exists, so this does not count as a first start and the 3 starting hints are not
    // given.
    PrefsStore::SetString(LevelProgressControl::PuzzleColorKeyKey, "not a number");
    // The space after \x01 ends the hex escape; without it the c of the next word would be read as
    // another hex digit.
    WriteTextFile(PathOf(LevelProgressControl::ProgressFile), "MRec\x01 cut short");
    LevelProgressControl& holder = MakeHolder();
    EXPECT_FLOAT_EQ(holder.dailyTodayPersonalBest, 600.0f);
    EXPECT_EQ(holder.hintPotCount, 0);   // the unreadable value is ignored
    for (int done : holder.completeArray) EXPECT_EQ(done, 0);
}

TEST_F(ProgressHolder, ASecondHolderRemovesItselfAndTheFirstStays)
{
    LevelProgressControl& first = MakeHolder();
    GameObject* second = GameObject::Create("Another");
    second->AddComponent<LevelProgressControl>();
    // A handle can still be asked about the object after its destruction, when the raw pointer
    // would dangle.
    Handle<GameObject> secondHandle = second;
    Platform().StepFrames(2);
    EXPECT_FALSE(secondHandle.IsAlive());
    EXPECT_EQ(LevelProgressControl::control.Get(), &first);
}

TEST_F(ProgressHolder, HintsGrowWithinTheirLimit)
{
    LevelProgressControl& holder = MakeHolder();
    holder.RewardHintPot(2000);
    EXPECT_EQ(holder.hintPotCount, 999);
    holder.IncrementHintPot();
    EXPECT_EQ(holder.hintPotCount, 999);
    holder.hintPotCount = 10;
    holder.RewardHintPot(-50);
    EXPECT_EQ(holder.hintPotCount, 0);
    // There are 10,000,000 ticks to a second, so this puts the last period 252,000,000,000 ticks,
    // or seven hours, back. The LL keeps the product out of a 32-bit int.
    holder.hintPotLastPeriod = LevelProgressControl::NowTicks() - 7LL * 3600 * 10'000'000;
    EXPECT_TRUE(holder.CheckHintPot());
    holder.IncrementHintPot();
    EXPECT_EQ(holder.hintPotCount, 1);
    // IncrementHintPot restarts the period, so the check turns false at once. The count of 1 above
    // also shows that CheckHintPot adds no hint itself.
    EXPECT_FALSE(holder.CheckHintPot());
}

TEST_F(ProgressHolder, StoredHintsAndBestTimeOutsideTheirRangeTakeTheirFallbacks)
{
    const std::int64_t now = LevelProgressControl::NowTicks();
    // A count goes to the nearer end of 0 to 999, a best time of zero or less becomes 600, and a
    // time outside years 1 to 9999 becomes 0. The bad times are paired with a good count to show
    // that one fallback does not disturb the other.
    const struct {
        const char* name;
        std::int64_t count;
        std::int64_t ticks;
        int best;
        int readCount;
        bool timeKept;
        float readBest;
    } cases[] = {
        {"in range", 41, now - 1000, 123, 41, true, 123.0f},
        {"count above the pot", 5'000'000'000LL, now, 600, 999, true, 600.0f},
        {"negative count and best", -7, now, -5, 0, true, 600.0f},
        {"time before year 1", 3, INT64_MIN, 1, 3, false, 1.0f},
        {"time after year 9999", 3, INT64_MAX, 1, 3, false, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored values are read when a holder is made, so each case needs its own start and
        // its own holder.
        RestartProcess();
        PrefsStore::SetString(LevelProgressControl::PuzzleColorKeyKey, LevelProgressControl::Scramble(c.count));
        PrefsStore::SetString(LevelProgressControl::PuzzleColorIdKey, LevelProgressControl::Scramble(c.ticks));
        PrefsStore::SetInt(GetNameScript::PersonalBestKey, c.best);
        LevelProgressControl& holder = MakeHolder();
        EXPECT_EQ(holder.hintPotCount, c.readCount);
        EXPECT_EQ(holder.hintPotLastPeriod, c.timeKept ? c.ticks : 0);
        EXPECT_FLOAT_EQ(holder.dailyTodayPersonalBest, c.readBest);
        EXPECT_FLOAT_EQ(GetNameScript::TodayPersonalBest(), c.readBest);
        holder.CheckHintPot();   // the hours since the stored time never overflow
        Object::Destroy(&holder.GetGameObject());
        Platform().Step();
    }
}

TEST_F(ProgressHolder, AHugeRewardFillsThePotWithoutOverflowing)
{
    LevelProgressControl& holder = MakeHolder();
    holder.hintPotCount = 500;
    // 500 + INT_MAX does not fit in an int, and signed overflow is undefined, so the limit cannot
    // be applied after a plain int sum. INT_MIN pulls the other way and must stop at 0.
    holder.RewardHintPot(INT_MAX);
    EXPECT_EQ(holder.hintPotCount, 999);
    holder.hintPotCount = 500;
    holder.RewardHintPot(INT_MIN);
    EXPECT_EQ(holder.hintPotCount, 0);
}

TEST_F(ProgressHolder, ABestTimeTooLongForTheStoreIsStoredAtTheLimit)
{
    LevelProgressControl& holder = MakeHolder();
    // 1e20 is far beyond int, and converting such a float is undefined in C++, so the value has to
    // be limited before the conversion.
    holder.dailyTodayPersonalBest = 1e20f;
    holder.SaveProgressData();
    EXPECT_EQ(PrefsStore::GetInt(GetNameScript::PersonalBestKey), INT_MAX);
}
