#pragma once

class GameObject;

// The template of the library scene's resident window "main_menu": the
// daily card with the today tile at the top, the four tabs in the middle
// (library, my works, settings; the photos tab joins them once it exists),
// the tab bar at the bottom, the plane that hides the tabs until the first
// is filled, and the enlarged preview over everything.
class MainMenuTemplate {
public:
    static constexpr const char* Name = "main_menu";

    // Registers this template and the ones it is made of.
    static void Register();
    static void Build(GameObject& root);
};
