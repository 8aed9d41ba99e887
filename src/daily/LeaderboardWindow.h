#pragma once
#include "engine/core/Object.h"
#include "src/ui/BaseWindow.h"

#include <string>
#include <vector>

class Text;

// The board of the daily leaderboard where the leaderboard service has no
// screen of its own: the best times reported on this computer, each with its
// player and day, best first. The close button and the back key close it.
class LeaderboardWindow : public BaseWindow {
public:
    static constexpr const char* TemplateName = "leaderboard_window";

    std::string WindowName() const override { return "leaderboardWindow"; }

    // What the template hands the window: one label per line of the board,
    // and the label shown while the board is empty.
    void SetParts(std::vector<Text*> lines, Text* empty);
    // Fills the lines from the daily board as the service keeps it now.
    void Init();
    void CloseButtonClick();

    // Opens the window on the current scene's window stack and fills it.
    static void Show();

private:
    std::vector<Handle<Text>> m_lines;
    Handle<Text> m_empty;
};
