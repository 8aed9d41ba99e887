#pragma once
#include "engine/device/Leaderboard.h"

#include <cstdint>
#include <map>
#include <string>

// A leaderboard of this computer alone, kept in memory for now: signing in
// always succeeds, and each leaderboard keeps the last score reported to it.
class DesktopLeaderboard : public Leaderboard {
public:
    void SignIn(Answer onAnswer) override;
    bool IsSignedIn() const override { return m_signedIn; }
    void ShowLeaderboard() override;
    void ReportScore(std::int64_t score, const std::string& leaderboardId, Answer onAnswer) override;
private:
    bool m_signedIn = false;
    std::map<std::string, std::int64_t> m_scores;
};
