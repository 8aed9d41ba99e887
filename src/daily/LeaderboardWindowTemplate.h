#pragma once

class GameObject;

// "leaderboard_window": the frame with its title, ten lines of the board and
// the line shown while it is empty.
class LeaderboardWindowTemplate {
public:
    static void Register();
    static void Build(GameObject& root);
};
