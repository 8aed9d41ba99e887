#pragma once

class GameObject;

// The template of the photo page window ("creation_window"): the close
// button and title, the square picture card that takes drags and pinches,
// the quality slider (0.5 to 1.5: pages of 20 to 60 cells a side), the photo,
// gallery and switch-camera buttons, the confirm button, and the picture
// list for platforms without a picker screen.
class CreationWindowTemplate {
public:
    static constexpr const char* Name = "creation_window";
    static constexpr float QualityMinimum = 0.5f;
    static constexpr float QualityMaximum = 1.5f;

    static void Register();
    static void Build(GameObject& root);
};
