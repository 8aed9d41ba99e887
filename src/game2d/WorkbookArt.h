#pragma once
#include <memory>

class Sprite;

// The pictures of the 2D game window drawn in code: the bars' shadows and
// the icons of its buttons, tools and completion plate, drawn once per run
// into small textures and shared by every window that asks. Icons meant to be
// tinted are white; the few two-colour icons carry their own colours. The
// window's colours and plain shapes are the theme's (ui/kit Theme, ThemeSprites).
class WorkbookArt {
public:
    // Soft shadows stretched along a bar: above a bottom bar (fading
    // upwards) and below a top bar (fading downwards).
    static std::shared_ptr<Sprite> ShadowAbove();
    static std::shared_ptr<Sprite> ShadowBelow();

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
    static std::shared_ptr<Sprite> ShareIcon();
    // A round badge with a tick, for the completion plate.
    static std::shared_ptr<Sprite> DoneBadge();      // two colours

    // Starts drawing them all, one after another on a thread of their own at
    // idle priority (while the library waits for a tap), so that the game
    // window finds them drawn. Asked for before that thread is done, they are
    // drawn at once as without it. On the game's thread; once is enough.
    static void DrawAhead();
};
