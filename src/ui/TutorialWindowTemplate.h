#pragma once
#include <functional>

class GameObject;
class RectTransform;
class Transform;

// "tutorial_window_3d": five pages swiped sideways, each with its title and
// a small demonstration (the palette, cells tapped one by one, a brush stroke
// under the loupe, the grey layer fading as the picture is zoomed, a model),
// a dot per page, the close button and, on the last page, the start button.
class TutorialWindowTemplate {
public:
    static void Register();
    static void Build(GameObject& root);

    // Puts the ready-made voxel model into the last page's demonstration
    // area (given the window's own transform too). The 3D game sets it at
    // start; without it the page shows an icon.
    static inline std::function<void(RectTransform& demo, Transform& window)> BuildModel;
};
