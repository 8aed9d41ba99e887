#pragma once
#include "src/core/MainMenuPage.h"

#include <optional>
#include <string>

// Where the main menu is to return to, kept for the whole run: the tab, the
// picture last opened from a list (the library scrolls back to its row) and
// the saved work last continued from one. The menu inherits them, so they read
// as MainMenu::LastPage there; the game windows below the menu write them here.
struct MainMenuReturn {
    static inline MainMenuPage LastPage = MainMenuPage::Library;
    static inline std::optional<std::string> ImageId;
    static inline std::optional<std::string> WorkId;
};
