#pragma once
#include "engine/core/Component.h"

#include <cstdint>
#include <string>

// The daily puzzle's door to the game-services leaderboard: signs the local
// player in when first enabled, shows the service's board, and reports
// today's time. Outcomes are only logged; the player is never told that
// signing in or a report failed.
class LeaderboardScript : public Component {
public:
    enum class AchievementFlags { COMPLETE_C1, COMPLETE_C2, COMPLETE_C3, THREESTAR_C1, THREESTAR_C2, THREESTAR_C3 };

    void InitLeaderboards();
    void ProcessAuthentication(bool success);
    bool IsAuthenticated() const;
    // Signed in, the board shows at once; otherwise only after signing in succeeds.
    void ShowLeaderboards();
    // Dropped (logged) while signed out.
    void ReportLeaderboardScore(std::int64_t score, const std::string& leaderBoardID);
    void LeaderboardLogout() {}

    void ShowAchievements();
    int GetChapterNumber(int postcardIndex) const { return postcardIndex / 6 + 1; }
    bool TestChapterComplete(int n) const;
    bool TestChapter3Starred(int n) const;

protected:
    void OnEnable() override;

private:
    // Asks the platform to sign in; an exception it raises is logged and the caller goes on.
    void SignIn(bool showAfterwards);

    bool m_initialised = false;
};
