#pragma once
#include <memory>

#include "engine/render/Color.h"

class Sprite;

// The flat look of the 2D game window: its colours, and the shapes and icons
// its images show, drawn once per run into small textures (antialiased from
// distance functions) and shared by every window that asks. Shapes meant to be
// tinted are white; the few two-colour icons carry their own colours.
class WorkbookArt {
public:
    // Colours of the window.
    static constexpr Color Panel{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color Backdrop{0.94f, 0.94f, 0.94f, 1.0f};   // the scene's background: the cover while the picture opens
    static constexpr Color Ink{0.133f, 0.149f, 0.196f, 1.0f};
    static constexpr Color SoftInk{0.447f, 0.478f, 0.541f, 1.0f};
    static constexpr Color Accent{0.204f, 0.471f, 0.965f, 1.0f};
    static constexpr Color Quiet{0.925f, 0.933f, 0.957f, 1.0f};
    static constexpr Color Dim{0.07f, 0.08f, 0.12f, 0.55f};

    // Nine-sliced: a rounded rectangle and a rounded outline, any size.
    static std::shared_ptr<Sprite> RoundedRect();
    static std::shared_ptr<Sprite> RoundedFrame();
    // Soft shadows stretched along a bar: above a bottom bar (fading
    // upwards) and below a top bar (fading downwards).
    static std::shared_ptr<Sprite> ShadowAbove();
    static std::shared_ptr<Sprite> ShadowBelow();
    static std::shared_ptr<Sprite> Circle();
    static std::shared_ptr<Sprite> Ring();

    static std::shared_ptr<Sprite> BackIcon();
    static std::shared_ptr<Sprite> ReplayIcon();
    static std::shared_ptr<Sprite> SingleBrushIcon();
    static std::shared_ptr<Sprite> StrokeBrushIcon();
    static std::shared_ptr<Sprite> LassoIcon();
    static std::shared_ptr<Sprite> BombIcon();      // two colours
    static std::shared_ptr<Sprite> BulbOnIcon();    // two colours
    static std::shared_ptr<Sprite> BulbOffIcon();
    static std::shared_ptr<Sprite> CheckIcon();
    static std::shared_ptr<Sprite> CloseIcon();
    // A round badge with a tick, for the completion plate.
    static std::shared_ptr<Sprite> DoneBadge();      // two colours
};
