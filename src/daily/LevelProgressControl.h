#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <vector>

// The daily puzzle's state between scenes: which day is being played, that
// day's identity and today's best time. It also keeps a pack-and-level
// progress store ("/lpC10.dat" and a few scrambled stored values) that the
// game writes and never reads back for anything. The first holder created
// survives scene loads as `control`; any later one removes its own object.
class LevelProgressControl : public Component {
public:
    enum class PuzzleSourceType { PUZZLE_STORY, PUZZLE_DAILY, PUZZLE_PACK };

    static constexpr int LevelsPerPack = 12;
    static constexpr int NumberOfPacks = 60;
    static constexpr int NumberOfActivePacks = 18;
    static constexpr int LevelsToUnlock = 6;
    static constexpr int HintPotMax = 999;
    static constexpr int adPeriodInSeconds = 300;
    // Stored values are scrambled with this; it never changes between builds.
    static constexpr std::uint64_t ScramblingKey = 0x5D3A9C17E2B46F08ull;

    static constexpr const char* ProgressFile = "/lpC10.dat";
    static constexpr const char* LegacyProgressFile = "/lp.dat";
    static constexpr const char* PuzzleColorIdKey = "PuzzleColorId";
    static constexpr const char* PuzzleColorKeyKey = "PuzzleColorKey";
    static constexpr const char* SuggestHintKey = "SuggestHint";

    static inline Handle<LevelProgressControl> control;

    // The day being played: 0 today, -1 yesterday, -2 the day before.
    int dailyDayOffset = 0;
    // The identity of the day being played.
    std::string puzzleBasename;
    // Today's best time in seconds; 600 when there is none.
    float dailyTodayPersonalBest = 600.0f;
    PuzzleSourceType puzzleSrcType = PuzzleSourceType::PUZZLE_STORY;
    std::string postcardOrigin;

    std::vector<std::int32_t> levelOffsetArray;
    std::vector<std::int32_t> completeArray;
    std::vector<std::int32_t> movesPerfectArray;
    std::vector<std::int32_t> movesTakenArray;
    std::vector<std::int32_t> starsArray;
    std::vector<std::int32_t> timeTakenArray;
    std::vector<std::int32_t> attemptsTakenArray;
    std::vector<std::int32_t> hintsRemainingArray;
    std::vector<std::int64_t> hintsLastTimeArray;
    std::vector<std::int32_t> postcardCompleteStateArray;
    int currentLevelId = 0;
    bool isReturningFromLevel = false;
    int puzzleReturnId = -1;
    int postcardReturnId = 0;
    int hintPotCount = 0;
    std::int64_t hintPotLastPeriod = 0;   // date-time ticks of 100 ns since 1 January of year 1

    void LoadProgressData();
    // Writes the progress file, the scrambled values and today's best time.
    void SaveProgressData();
    void ResetProgressData();
    bool CheckHintPot();
    void IncrementHintPot();
    void RewardHintPot(int rewards);
    int NumberOfPostcardsUnlocked() const;
    bool dailyTodayPersonalBestBeaten() const { return true; }

    // Local date-time ticks of now.
    static std::int64_t NowTicks();
    static std::string Scramble(std::int64_t value);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void AllocateArrays();
    bool LoadFromFile(const std::string& path);
};
