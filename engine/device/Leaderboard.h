#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One line of a leaderboard: who, what, and when it was reported (Unix seconds).
struct LeaderboardScore {
    std::string player;
    std::int64_t score = 0;
    std::int64_t reportedUnixSeconds = 0;
    friend bool operator==(const LeaderboardScore&, const LeaderboardScore&) = default;
};

// The game-services leaderboard: the local player signs in, scores are
// reported to a leaderboard by id, and the service's own screen shows them.
// Answers come on the main thread, possibly inside the call itself; an empty
// answer callback is allowed.
class Leaderboard {
public:
    using Answer = std::function<void(bool succeeded)>;

    virtual ~Leaderboard() = default;
    virtual void SignIn(Answer onAnswer) = 0;
    virtual bool IsSignedIn() const = 0;
    virtual void ShowLeaderboard() = 0;
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, Answer onAnswer) = 0;

    // A service that keeps its boards on this device answers them here, best
    // first; one that keeps them elsewhere answers nothing.
    virtual std::vector<std::string> LeaderboardIds() const { return {}; }
    virtual std::vector<LeaderboardScore> Scores(const std::string& /*leaderboardId*/) const { return {}; }

    // Where a service without a screen of its own shows its boards: a window
    // of the game, which reads them through Scores. Unset, it logs them.
    void SetScreen(std::function<void()> screen) { m_screen = std::move(screen); }

protected:
    const std::function<void()>& Screen() const { return m_screen; }

private:
    std::function<void()> m_screen;
};
