#pragma once

class GameObject;

// The template of the settings tab ("settings_window"): a scrolling column of
// rounded cards with the switch rows, the tutorial, rating, sharing, legal
// and other-games rows, and the test-group row.
class SettingsWindowTemplate {
public:
    static constexpr const char* Name = "settings_window";

    static void Register();
    static void Build(GameObject& root);
};
