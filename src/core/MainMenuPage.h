#pragma once
#include <cstdint>

// The main menu's tab to open, or to return to after a game.
enum class MainMenuPage : std::int32_t { Library = 0, MyWorks = 1, Photos = 2 };
