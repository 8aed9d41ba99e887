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
        holder.hintsLastTimeArray[719] = 1234567890123LL;
        holder.postcardCompleteStateArray[59] = 2;
        holder.hintPotCount = 41;
        holder.dailyTodayPersonalBest = 123.7f;
        holder.SaveProgressData();
    }
    EXPECT_TRUE(Files::Exists(PathOf(LevelProgressControl::ProgressFile)));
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
    EXPECT_EQ(PrefsStore::GetInt(LevelProgressControl::SuggestHintKey), 0);
    EXPECT_EQ(holder.completeArray[7], 1);
    EXPECT_EQ(holder.completeArray.size(), 720u);
    holder.SaveProgressData();
    EXPECT_TRUE(Files::Exists(PathOf(LevelProgressControl::ProgressFile)));
}

TEST_F(ProgressHolder, BadStoredValuesAndADamagedFileAreAFreshStart)
{
    PrefsStore::SetInt(GetNameScript::PersonalBestKey, 0);
    PrefsStore::SetString(LevelProgressControl::PuzzleColorKeyKey, "not a number");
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
    holder.hintPotLastPeriod = LevelProgressControl::NowTicks() - 7LL * 3600 * 10'000'000;
    EXPECT_TRUE(holder.CheckHintPot());
    holder.IncrementHintPot();
    EXPECT_EQ(holder.hintPotCount, 1);
    EXPECT_FALSE(holder.CheckHintPot());
}
