#include "engine/device/DesktopLeaderboard.h"

#include "engine/core/Log.h"

void DesktopLeaderboard::SignIn(Answer onAnswer)
{
    m_signedIn = true;
    if (onAnswer) onAnswer(true);
}

void DesktopLeaderboard::ShowLeaderboard()
{
    if (m_scores.empty()) {
        Log::Info("device: leaderboard: no scores yet");
        return;
    }
    for (const auto& [leaderboardId, score] : m_scores)
        Log::Info("device: leaderboard \"" + leaderboardId + "\": " + std::to_string(score));
}

void DesktopLeaderboard::ReportScore(std::int64_t score, const std::string& leaderboardId, Answer onAnswer)
{
    if (!m_signedIn) {
        Log::Warning("device: score " + std::to_string(score) + " for leaderboard \"" + leaderboardId
                     + "\" reported while signed out; it is dropped");
        if (onAnswer) onAnswer(false);
        return;
    }
    m_scores[leaderboardId] = score;
    if (onAnswer) onAnswer(true);
}
