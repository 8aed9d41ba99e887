/*
 * Runs the timed daily round on top of a game screen and files its result. ResetState says whether
 * the next picture is the daily one, UpdateGUI starts the round when the picture is ready, Update
 * advances the time, and Complete ends it. The daily flag, the current overlay and a waiting start
 * are static, since the picture may be ready before the overlay exists. Complete moves the state
 * on first, which stops the clock, then writes the record under the day that was played while the
 * star sequence runs on its own.
 */
#include "src/daily/DailyGame.h"

#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "src/core/DebugLogger.h"
#include "src/core/PrefsStore.h"
#include "src/daily/GetNameScript.h"
#include "src/daily/LeaderboardScript.h"
#include "src/daily/LevelProgressControl.h"
#include "src/ui/kit/UIExtents.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// The closing sequence adds up to two seconds: 1.0 before the star places pop, 0.6 to the first
// star, then 0.2 before each of the other two.
constexpr float SequenceStartSeconds = 1.0f;
constexpr float LabelFadeSeconds = 0.5f;
constexpr float FirstStarSeconds = 0.6f;
constexpr float NextStarSeconds = 0.2f;
constexpr const char* PopState = "Pop";
constexpr const char* CascadeState = "Play";

// Activates the object before asking for its animation, because stars start hidden. An empty
// handle is skipped, so a screen without the cascade effect needs no special case.
void Play(const Handle<GameObject>& object, const char* state)
{
    GameObject* target = object.Get();
    if (!target) return;
    target->SetActive(true);
    if (Animator* animator = target->GetComponent<Animator>()) animator->Play(state);
}

// The holder normally comes with the library scene; a daily picture finished
// without one gets a fresh holder rather than losing its result.
LevelProgressControl& EnsureProgressHolder()
{
    if (LevelProgressControl* control = LevelProgressControl::control.Get()) return *control;
    Log::Warning("daily: no progress holder when a daily picture was finished; one is made now");
    GameObject::Create("LevelProgressControl")->AddComponent<LevelProgressControl>();
    // Relies on the new component having put itself into LevelProgressControl::control by the time
    // AddComponent returns.
    return *LevelProgressControl::control.Get();
}
}  // namespace

void DailyGame::SetParts(const Parts& parts)
{
    for (std::size_t i = 0; i < 3; ++i) {
        emptyStarsArray[i] = parts.emptyStars[i];
        fullStarsArray[i] = parts.fullStars[i];
    }
    particlesCascade = parts.particlesCascade;
    guiTimerText = parts.guiTimerText;
    movesText = parts.movesText;
    leaderBoardScript = parts.leaderBoardScript;
}

// Works from floor and the remaining fraction, so it does not depend on the floating-point
// rounding mode: 2.5 gives 2, 3.5 gives 4 and 2.6 gives 3.
long long DailyGame::RoundHalfToEven(float seconds)
{
    const double value = seconds;
    const double whole = std::floor(value);
    const double fraction = value - whole;
    auto rounded = static_cast<long long>(whole);
    if (fraction > 0.5 || (fraction == 0.5 && rounded % 2 != 0)) ++rounded;
    return rounded;
}

void DailyGame::Awake()
{
    // The static entry points find the overlay through this handle, so it is set even when the
    // picture is not the daily one.
    s_instance = this;
    if (!isdaily) return;
    // The game may have been ready before its screen's overlay was made (the
    // 3D window opens a frame later): taken before the reset, which forgets it.
    const std::optional<int> pending = s_pendingCells;
    ResetState(true);
    if (GetNameScript* window = GetNameScript::Instance())
        if (LeaderboardScript* leaderboard = window->leaderBoardScript.Get()) leaderBoardScript = leaderboard;
    // A start that arrived early is replayed now, with the cell count it came with.
    if (pending) StartGame(*pending);
}

void DailyGame::OnDestroy()
{
    // A newer overlay may already have registered itself; an older one being destroyed must not
    // clear that entry.
    if (s_instance.Get() == this) s_instance.Reset();
}

// Drops a waiting start so that one opening cannot start the round of the next. The overlay is
// forgotten last, because its labels and state have to be set through it first.
void DailyGame::ResetState(bool isDailyArt)
{
    isdaily = isDailyArt;
    s_pendingCells.reset();
    DailyGame* overlay = s_instance.Get();
    if (!overlay) return;
    overlay->SetLabelsShown(isDailyArt);
    overlay->puzzleState = PuzzleState::PUZZLE_PAUSED;
    if (!isDailyArt) s_instance.Reset();
}

void DailyGame::UpdateGUI(int numOfcells)
{
    DailyGame* overlay = s_instance.Get();
    if (!overlay) {
        // Kept for Awake, which starts the round once the overlay exists. For an ordinary picture
        // nothing is kept.
        if (isdaily) s_pendingCells = numOfcells;
        return;
    }
    overlay->GetGameObject().SetActive(isdaily);
    if (isdaily) overlay->StartGame(numOfcells);
}

// Writes the label at once instead of leaving it to Update, which refreshes the labels only when a
// new second begins.
void DailyGame::IncresetError()
{
    DailyGame* overlay = s_instance.Get();
    if (!isdaily || !overlay) return;
    ++overlay->errorsCount;
    if (Text* moves = overlay->movesText.Get()) moves->SetText(ErrorsPrefix + std::to_string(overlay->errorsCount));
}

void DailyGame::StartGame(int numOfcells)
{
    previousSeconds = 0;
    SetLabelsShown(true);
    puzzleState = PuzzleState::PUZZLE_PLAYING;
    timer = 0.0f;
    errorsCount = 0;
    numberOfCells = numOfcells;
    const LevelProgressControl* control = LevelProgressControl::control.Get();
    // The day is fixed when the round starts, so a result finished after midnight still belongs to
    // the puzzle that was opened. The progress holder's name is preferred; without one, the
    // preference written by ExecutePuzzle is used.
    m_playedIdentity = control && !control->puzzleBasename.empty() ? control->puzzleBasename
                                                                    : PrefsStore::GetString(GetNameScript::DataFileKey);
    for (const Handle<GameObject>& star : fullStarsArray)
        if (GameObject* full = star.Get()) full->SetActive(false);
    WriteLabels();
}

void DailyGame::SetLabelsShown(bool shown)
{
    for (const Handle<Text>& label : {guiTimerText, movesText})
        if (Text* text = label.Get()) text->GetGameObject().SetActive(shown);
}

// Whole seconds are cut, not rounded, and minutes wrap at 60: 75.9 seconds shows as "Time 01:15".
void DailyGame::WriteLabels()
{
    const long long seconds = static_cast<long long>(timer);
    char time[32];
    std::snprintf(time, sizeof time, "%s%02lld:%02lld", TimeFormatPrefix, (seconds / 60) % 60, seconds % 60);
    if (Text* text = guiTimerText.Get()) text->SetText(time);
    if (Text* text = movesText.Get()) text->SetText(ErrorsPrefix + std::to_string(errorsCount));
}

void DailyGame::Update()
{
    if (puzzleState != PuzzleState::PUZZLE_PLAYING) return;
    timer += Time::SmoothDeltaTime();
    const auto seconds = static_cast<long long>(timer);
    // The labels are rewritten once per whole second, not every frame.
    if (seconds <= previousSeconds) return;
    WriteLabels();
    previousSeconds = seconds;
}

// The time allowance grows with the picture. With 100 cells and an increment of 5, three stars
// need at most 105 seconds and fewer than 3 errors, two need at most 110 seconds and fewer than 10
// errors, and one needs at most 115 seconds with any number of errors. A round of 104 seconds with
// 12 errors therefore earns one star.
int DailyGame::CalculateStarsWon() const
{
    const float n = static_cast<float>(numberOfCells);
    const float k = static_cast<float>(starAwardIncrement);
    if (timer <= n + k && errorsCount < 3) return 3;
    if (timer <= n + 2.0f * k && errorsCount < 10) return 2;
    if (timer <= n + 3.0f * k) return 1;
    return 0;
}

void DailyGame::Complete()
{
    // A second call finds another state and returns, so a round is filed once. Leaving
    // PUZZLE_PLAYING also stops Update, which freezes the timer the stars and the record are
    // worked out from.
    if (puzzleState != PuzzleState::PUZZLE_PLAYING) return;
    puzzleState = PuzzleState::PUZZLE_COMPLETE_SEQUENCE;
    StartRoutine(CompleteSequenceCoroutine());
    const int stars = CalculateStarsWon();
    LevelProgressControl& control = EnsureProgressHolder();
    FileResult(control, stars);
    control.SaveProgressData();
}

// Chooses the record by how many days ago the played puzzle was. An identity that cannot be read,
// lies in the future or is older than two days has no slot, so nothing is written.
void DailyGame::FileResult(LevelProgressControl& control, int stars)
{
    const std::string today = GetNameScript::GetDailyIdentity(0);
    const std::optional<int> daysAgo = GetNameScript::DaysBetween(m_playedIdentity, today);
    if (!daysAgo || *daysAgo < 0 || *daysAgo > 2) {
        Log::Warning("daily: the day played (\"" + m_playedIdentity + "\") is none of the last three; no record is written");
        return;
    }
    // The records follow the puzzle clock first: midnight may have passed while the picture was coloured.
    GetNameScript::UpdateDailyRecords();
    // The identity with the stars as a third field, such as "045-2024-3"; GetDailyStars reads that
    // field back. The record replaces an earlier result for the day, even a better one.
    const std::string record = m_playedIdentity + "-" + std::to_string(stars);
    if (*daysAgo == 1) {
        PrefsStore::SetString(GetNameScript::YesterdayDataKey, record);
        DebugLogger::Log("Yesterday COMPLETED");
        return;
    }
    if (*daysAgo == 2) {
        PrefsStore::SetString(GetNameScript::EreyesterdayDataKey, record);
        DebugLogger::Log("Ereyesterday COMPLETED");
        return;
    }
    PrefsStore::SetString(GetNameScript::TodayDataKey, record);
    DebugLogger::Log("Today COMPLETED");
    // Only today's puzzle competes for the best time, and an equal time does not replace it. The
    // leaderboard gets the rounded time whether or not it is a new best.
    if (timer < control.dailyTodayPersonalBest) {
        control.dailyTodayPersonalBest = timer;
        control.SaveProgressData();
    }
    if (LeaderboardScript* leaderboard = leaderBoardScript.Get())
        leaderboard->ReportLeaderboardScore(RoundHalfToEven(timer), LeaderboardId);
}

Routine DailyGame::CompleteSequenceCoroutine()
{
    co_await WaitSeconds(SequenceStartSeconds);
    Play(particlesCascade, CascadeState);
    for (const Handle<GameObject>& star : emptyStarsArray) Play(star, PopState);
    StartRoutine(FadeLabelsCoroutine(LabelFadeSeconds));
    co_await WaitSeconds(FirstStarSeconds);
    const int stars = CalculateStarsWon();
    for (int i = 0; i < 3; ++i) {
        // The pause is taken for stars that were not won as well, so the state reaches
        // PUZZLE_COMPLETE after the same delay whatever the result.
        if (i > 0) co_await WaitSeconds(NextStarSeconds);
        if (stars > i) Play(fullStarsArray[static_cast<std::size_t>(i)], PopState);
    }
    puzzleState = PuzzleState::PUZZLE_COMPLETE;
}

Routine DailyGame::FadeLabelsCoroutine(float seconds)
{
    float from = 1.0f;
    if (const Text* text = guiTimerText.Get()) from = text->GetColor().a;
    for (float elapsed = 0.0f; elapsed < seconds;) {
        // A long frame counts as 0.05 seconds at most, so half a second of fading is spread over
        // at least ten frames even after a stall.
        elapsed += std::min(Time::DeltaTime(), 0.05f);
        // Moves from the time label's present alpha to full opacity: from 0.4, the halfway value
        // is 0.7.
        const float alpha = from + (1.0f - from) * std::min(1.0f, elapsed / seconds);
        for (const Handle<Text>& label : {guiTimerText, movesText}) UIExtents::SetAlpha(label.Get(), alpha);
        co_await WaitFrame();
    }
}
