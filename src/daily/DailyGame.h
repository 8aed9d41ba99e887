#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

#include <array>
#include <optional>
#include <string>

class GameObject;
class LeaderboardScript;
class LevelProgressControl;
class Text;

// The overlay of the game screens that turns an opened picture into the daily
// puzzle: a running time and an error count while the day's picture is
// coloured, one to three stars when it is finished, the result filed under
// the day that was played, today's best time kept and reported to the
// leaderboard. Every opening first says whether it is the daily puzzle
// (ResetState); the engines start the overlay once the picture is ready
// (UpdateGUI), count wrong taps into it and complete it.
class DailyGame : public Component {
public:
    enum class PuzzleState { PUZZLE_PLAYING = 1, PUZZLE_PAUSED = 2, PUZZLE_COMPLETE_SEQUENCE = 3, PUZZLE_COMPLETE = 4 };

    static constexpr const char* TimeFormatPrefix = "Time ";
    static constexpr const char* ErrorsPrefix = "Errors ";
    // The daily leaderboard of the game-services back end.
    static inline std::string LeaderboardId = "daily_best_time";

    // What the template hands the overlay. Each star outline has an Animator
    // with the state "Pop"; a full star stays hidden until it is won.
    struct Parts {
        std::array<GameObject*, 3> emptyStars{};
        std::array<GameObject*, 3> fullStars{};
        GameObject* particlesCascade = nullptr;   // an Animator with "Play", when there is one
        Text* guiTimerText = nullptr;
        Text* movesText = nullptr;
        LeaderboardScript* leaderBoardScript = nullptr;
    };
    void SetParts(const Parts& parts);

    // The overlay of the current game screen, or null.
    static DailyGame* Instance() { return s_instance.Get(); }
    static bool IsDailyArt() { return isdaily; }
    // Says whether the next opening is the daily puzzle; false also forgets the overlay.
    static void ResetState(bool isDailyArt);
    // The picture is ready with numOfcells cells left: the daily puzzle starts.
    // Asked before the overlay exists, it starts once the overlay is made.
    static void UpdateGUI(int numOfcells);
    static void IncresetError();

    void Complete();
    void StartGame(int numOfcells);
    int CalculateStarsWon() const;

    Handle<LeaderboardScript> leaderBoardScript;
    int starAwardIncrement = 5;
    PuzzleState puzzleState = PuzzleState::PUZZLE_PAUSED;
    int numberOfCells = 0;
    float timer = 0.0f;
    int errorsCount = 0;
    long long previousSeconds = 0;

    // The day the game being played files its result under.
    const std::string& PlayedIdentity() const { return m_playedIdentity; }
    // timer to the nearest whole second, halves to the even neighbour.
    static long long RoundHalfToEven(float seconds);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetLabelsShown(bool shown);
    void WriteLabels();
    void FileResult(LevelProgressControl& control, int stars);
    Routine CompleteSequenceCoroutine();
    Routine FadeLabelsCoroutine(float seconds);

    std::array<Handle<GameObject>, 3> emptyStarsArray;
    std::array<Handle<GameObject>, 3> fullStarsArray;
    Handle<GameObject> particlesCascade;
    Handle<Text> guiTimerText;
    Handle<Text> movesText;
    std::string m_playedIdentity;

    static inline Handle<DailyGame> s_instance;
    static inline bool isdaily = false;
    static inline std::optional<int> s_pendingCells;
};
