#pragma once
#include <memory>

class Sprite;

// Which of the theme's corner radii a rounded shape takes (Theme::CornerUnits
// or Theme::ControlCornerUnits).
enum class Corner { Card, Control };

// The white shapes every screen tints, drawn once per run and shared. The
// rounded ones are nine-sliced so any rectangle keeps its corners; a texel of
// their border is a canvas unit.
class ThemeSprites {
public:
    static std::shared_ptr<Sprite> Rounded(Corner corner);
    // The rounded shape's outline, a hairline of FrameUnits inside its edge.
    static std::shared_ptr<Sprite> RoundedFrame(Corner corner);
    // A white card of Corner::Card over the theme's card shadow, which shows
    // as a band CardShadowUnits deep below it: one nine-sliced image for the
    // picture tiles, so the shadow costs no layer of its own. Its rectangle is
    // the card's, grown by CardShadowUnits at the bottom.
    static std::shared_ptr<Sprite> ShadowedCard();
    static std::shared_ptr<Sprite> Circle();
    static std::shared_ptr<Sprite> Ring();

    static constexpr float FrameUnits = 7.0f;
    static constexpr float CardShadowUnits = 8.0f;
};
