#pragma once

class GameObject;

// "daily_art": the daily window. Three day rows (today on top) with the
// day's icon, its day of the month, its stars and its button; below them
// today's best time, the countdown to the next puzzle and the leaderboard
// button. The window is a DailyArtWindow whose logic is GetNameScript.
class DailyArtTemplate {
public:
    static constexpr const char* Name = "daily_art";
    static void Register();
    static void Build(GameObject& root);
};
