/*
 * Paints the kit's shared shapes from distance fields and keeps each in a function-local static,
 * so the first request draws it and later ones return the same sprite. The rounded shapes take
 * their texel sizes from the theme's radii and carry a nine-slice border to match, while the
 * circle and the ring are painted at a fixed size without a border.
 */
#include "src/ui/kit/ThemeSprites.h"

#include "engine/ui/Sprite.h"
#include "src/ui/kit/SpritePainter.h"
#include "src/ui/kit/Theme.h"

namespace {
constexpr int DiscTexels = 128;

constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};

int CornerTexels(Corner corner)
{
    return static_cast<int>(corner == Corner::Card ? Theme::CornerUnits : Theme::ControlCornerUnits);
}

std::shared_ptr<Sprite> MakeRounded(Corner corner, bool outline)
{
    const int cornerTexels = CornerTexels(corner);
    // Two texels remain between the corners as the part that stretches: a card is 32 * 2 + 2 = 66
    // texels wide, a control 24 * 2 + 2 = 50.
    const int side = cornerTexels * 2 + 2;
    SpritePainter painter(side);
    // The painter works in the unit square, so texel lengths are divided by the side.
    const float r = static_cast<float>(cornerTexels) / static_cast<float>(side);
    const float t = ThemeSprites::FrameUnits / static_cast<float>(side);
    if (outline)
        painter.Paint([r, t](Vector2 p) {
            // The box is drawn in by half the line width, so the band around its edge runs from
            // the sprite's border to t inside it and is not cut off. The radius shrinks by the
            // same amount to keep the outer corner at r.
            return Sdf::Outline(Sdf::Box(p, {0.5f, 0.5f}, {0.5f - t / 2, 0.5f - t / 2}, r - t / 2), t / 2);
        }, White);
    else
        painter.Paint([r](Vector2 p) { return Sdf::Box(p, {0.5f, 0.5f}, {0.5f, 0.5f}, r); }, White);
    const float border = static_cast<float>(cornerTexels);
    return painter.ToSprite(outline ? "rounded frame" : "rounded", {border, border, border, border});
}
}  // namespace

std::shared_ptr<Sprite> ThemeSprites::Rounded(Corner corner)
{
    // The first call paints both variants, whichever corner it asks for.
    static const std::shared_ptr<Sprite> card = MakeRounded(Corner::Card, false);
    static const std::shared_ptr<Sprite> control = MakeRounded(Corner::Control, false);
    return corner == Corner::Card ? card : control;
}

std::shared_ptr<Sprite> ThemeSprites::RoundedFrame(Corner corner)
{
    static const std::shared_ptr<Sprite> card = MakeRounded(Corner::Card, true);
    static const std::shared_ptr<Sprite> control = MakeRounded(Corner::Control, true);
    return corner == Corner::Card ? card : control;
}

std::shared_ptr<Sprite> ThemeSprites::ShadowedCard()
{
    static const std::shared_ptr<Sprite> sprite = [] {
        // The shadow is the card moved down by the band and 4 units short of its top.
        constexpr int Corner = static_cast<int>(Theme::CornerUnits);
        constexpr int Band = static_cast<int>(CardShadowUnits);
        constexpr int ShadowTopInset = 4;
        // 32 * 2 + 8 + 2 = 74 texels high: the shadow covers 0 to 70 and the card 8 to 74, leaving
        // the lowest 8 for the shadow alone.
        constexpr int Side = Corner * 2 + Band + 2;
        SpritePainter painter(Side);
        const float unit = 1.0f / static_cast<float>(Side);
        const float r = static_cast<float>(Corner) * unit;
        const float shadowTop = static_cast<float>(Side - ShadowTopInset) * unit;
        painter.Paint([=](Vector2 p) { return Sdf::Box(p, {0.5f, shadowTop / 2.0f}, {0.5f, shadowTop / 2.0f}, r); }, Theme::CardShadow);
        const float cardBottom = static_cast<float>(Band) * unit;
        // Painted second so that it covers the shadow wherever the two overlap.
        painter.Paint([=](Vector2 p) { return Sdf::Box(p, {0.5f, (cardBottom + 1.0f) / 2.0f}, {0.5f, (1.0f - cardBottom) / 2.0f}, r); },
                      White);
        const float border = static_cast<float>(Corner);
        // The bottom border is 32 + 8 = 40, which keeps the band and the card's lower corners out
        // of the stretched middle.
        return painter.ToSprite("shadowed card", {border, border + static_cast<float>(Band), border, border});
    }();
    return sprite;
}

std::shared_ptr<Sprite> ThemeSprites::Circle()
{
    static const std::shared_ptr<Sprite> sprite = [] {
        SpritePainter painter(DiscTexels);
        // A radius of 0.49 leaves 0.01 * 128 = 1.28 texels around the disc, room for its
        // antialiased edge.
        painter.Paint([](Vector2 p) { return Sdf::Disc(p, {0.5f, 0.5f}, 0.49f); }, White);
        return painter.ToSprite("circle");
    }();
    return sprite;
}

std::shared_ptr<Sprite> ThemeSprites::Ring()
{
    static const std::shared_ptr<Sprite> sprite = [] {
        SpritePainter painter(DiscTexels);
        // The outer edge lies at 0.455 + 0.035 = 0.49, the same as the circle's, and the inner one
        // at 0.42.
        painter.Paint([](Vector2 p) { return Sdf::Outline(Sdf::Disc(p, {0.5f, 0.5f}, 0.455f), 0.035f); }, White);
        return painter.ToSprite("ring");
    }();
    return sprite;
}
