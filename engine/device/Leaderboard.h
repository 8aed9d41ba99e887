#pragma once
#include <cstdint>
#include <functional>
#include <string>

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
};
