/*
 * Signs the player in to the device's leaderboard service, opens its boards, reports scores, and
 * tests chapters for full progress. The first enabling sets the service's screen, then signs in
 * unless that is already done. Opening and reporting check the sign-in at each call: opening signs
 * in first and shows the board on success, while a score is dropped with a log line. The chapter
 * tests don't touch the service; they read the arrays of the shared LevelProgressControl.
 */
#include "src/daily/LeaderboardScript.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/device/Device.h"
#include "engine/device/Leaderboard.h"
#include "src/daily/LeaderboardWindow.h"
#include "src/daily/LevelProgressControl.h"

#include <cstdint>
#include <exception>
#include <numeric>
#include <vector>

namespace {
// Whether chapter n's entries (the n-th run of perChapter values) add up to total.
bool ChapterAddsUpTo(const std::vector<std::int32_t>& values, int n, std::size_t perChapter, int total)
{
    // Chapters count from 1: with 72 entries each, chapter 2 covers indices 72 to 143.
    const std::size_t first = static_cast<std::size_t>(n - 1) * perChapter;
    // A run reaching past the end counts as incomplete, which also keeps the iterators below in
    // range.
    if (first + perChapter > values.size()) return false;
    return std::accumulate(values.begin() + static_cast<std::ptrdiff_t>(first),
                           values.begin() + static_cast<std::ptrdiff_t>(first + perChapter), 0) == total;
}
}  // namespace

void LeaderboardScript::OnEnable()
{
    // Enabling can happen repeatedly; the flag keeps later ones from starting another sign-in.
    if (m_initialised) return;
    m_initialised = true;
    InitLeaderboards();
}

void LeaderboardScript::InitLeaderboards()
{
    // A service without a screen of its own shows its boards in the game's window.
    Device::Leaderboard().SetScreen([] { LeaderboardWindow::Show(); });
    if (IsAuthenticated()) {
        Log::Info("InitLeaderboards :  Already Authenticated");
        return;
    }
    SignIn(false);
}

void LeaderboardScript::SignIn(bool showAfterwards)
{
    // The answer may arrive after this script is gone, so the callback holds a handle and checks
    // it; the board opens either way.
    Handle<LeaderboardScript> self = this;
    try {
        Device::Leaderboard().SignIn([self, showAfterwards](bool success) {
            if (LeaderboardScript* script = self.Get()) script->ProcessAuthentication(success);
            if (success && showAfterwards) Device::Leaderboard().ShowLeaderboard();
        });
    } catch (const std::exception& failure) {
        Log::Exception(failure.what());
    }
}

void LeaderboardScript::ProcessAuthentication(bool success)
{
    Log::Info(success ? "ProcessAuthentication - success" : "ProcessAuthentication - failed");
}

bool LeaderboardScript::IsAuthenticated() const { return Device::Leaderboard().IsSignedIn(); }

void LeaderboardScript::ShowLeaderboards()
{
    if (IsAuthenticated()) {
        Device::Leaderboard().ShowLeaderboard();
        return;
    }
    SignIn(true);
}

void LeaderboardScript::ReportLeaderboardScore(std::int64_t score, const std::string& leaderBoardID)
{
    if (!IsAuthenticated()) {
        Log::Info("ReportLeaderboardScore NOT authenticated");
        return;
    }
    // The ID is captured by copy because the caller's string may not outlive the call.
    Device::Leaderboard().ReportScore(score, leaderBoardID, [leaderBoardID](bool success) {
        if (success) Log::Info("Reported time successfully");
        else Log::Info("Failed to report time " + leaderBoardID);
    });
}

void LeaderboardScript::ShowAchievements()
{
    // The leaderboard services here have no achievements screen.
    if (IsAuthenticated()) Log::Info("daily: no achievements screen on this platform");
}

bool LeaderboardScript::TestChapterComplete(int n) const
{
    Log::Info("TestChapterComplete : " + std::to_string(n));
    const LevelProgressControl* control = LevelProgressControl::control.Get();
    if (!control || n < 1) return false;
    // Six entries must total exactly 12, as six 2s do.
    return ChapterAddsUpTo(control->postcardCompleteStateArray, n, 6, 12);
}

bool LeaderboardScript::TestChapter3Starred(int n) const
{
    Log::Info("TestChapter3Starred : " + std::to_string(n));
    const LevelProgressControl* control = LevelProgressControl::control.Get();
    if (!control || n < 1) return false;
    // 72 entries at 3 stars each give 216.
    return ChapterAddsUpTo(control->starsArray, n, 72, 216);
}
