#pragma once
#include "engine/device/Leaderboard.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A leaderboard of this computer, kept in the data folder: signing in signs in
// the desktop's user (for this run), and each board keeps its best reports,
// lowest first, since the game's scores are times. The boards are shown in
// the game's own window (SetScreen), or logged when the game has set none.
class DesktopLeaderboard : public Leaderboard {
public:
    static constexpr const char* BoardsFile = "leaderboards.xml";
    static constexpr std::size_t KeptScores = 10;

    // The boards' file; empty for "leaderboards.xml" in the persistent data
    // folder as it is at first use.
    explicit DesktopLeaderboard(std::string boardsPath = {});

    void SignIn(Answer onAnswer) override;
    bool IsSignedIn() const override { return m_signedIn; }
    void ShowLeaderboard() override;
    void ReportScore(std::int64_t score, const std::string& leaderboardId, Answer onAnswer) override;
    std::vector<std::string> LeaderboardIds() const override;
    std::vector<LeaderboardScore> Scores(const std::string& leaderboardId) const override;

    // The name scores are reported under: the desktop user's login name.
    static std::string LocalPlayerName();

private:
    const std::string& Path() const;
    void Load() const;
    bool Save() const;

    mutable std::string m_path;
    mutable bool m_loaded = false;
    mutable std::map<std::string, std::vector<LeaderboardScore>> m_boards;
    bool m_signedIn = false;
    std::string m_player;
};
