#include "src/ui/kit/SpritePainter.h"
#include "src/ui/kit/UiBuild.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "tests/src/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace {
class Builders : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        MakeScreen(540, 960, false);   // a canvas unit is a pixel
        m_parent = MakeRect(Root(), "Parent", {400.0f, 200.0f});
    }

    // The rectangle's lower-left and upper-right corners from the parent's lower-left corner.
    Rect InParent(const RectTransform& rect) const
    {
        const auto parent = m_parent->GetWorldCorners();
        const auto corners = rect.GetWorldCorners();
        return Rect{corners[0].x - parent[0].x, corners[0].y - parent[0].y, corners[2].x - corners[0].x,
                    corners[2].y - corners[0].y};
    }

    RectTransform* m_parent = nullptr;
};
}  // namespace

TEST_F(Builders, PlacedTakesTheSizeAndThePositionItIsGivenByName)
{
    const struct {
        const char* where;
        Placement placement;
        Rect expected;   // in the 400 x 200 parent, from its lower-left corner
    } cases[] = {
        {"centre", {.position = {10.0f, -20.0f}, .size = {60.0f, 40.0f}}, {180.0f, 60.0f, 60.0f, 40.0f}},
        {"top-left corner", {.anchor = {0.0f, 1.0f}, .pivot = {0.0f, 1.0f}, .position = {12.0f, -8.0f}, .size = {50.0f, 30.0f}},
         {12.0f, 162.0f, 50.0f, 30.0f}},
        {"right edge, hanging off it", {.anchor = {1.0f, 0.5f}, .pivot = {0.0f, 0.5f}, .size = {20.0f, 100.0f}},
         {400.0f, 50.0f, 20.0f, 100.0f}},
        // A size on its own, as the game window's buttons and the plate's card give it.
        {"size only", {.size = {100.0f, 50.0f}}, {150.0f, 75.0f, 100.0f, 50.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const Rect rect = InParent(*UiBuild::Placed(c.where, *m_parent, c.placement));
        EXPECT_FLOAT_EQ(rect.x, c.expected.x);
        EXPECT_FLOAT_EQ(rect.y, c.expected.y);
        EXPECT_FLOAT_EQ(rect.width, c.expected.width);
        EXPECT_FLOAT_EQ(rect.height, c.expected.height);
    }
}

TEST_F(Builders, StretchedKeepsEachInsetFromItsOwnEdge)
{
    const Rect whole = InParent(*UiBuild::Stretched("Whole", *m_parent));
    EXPECT_EQ(whole, (Rect{0.0f, 0.0f, 400.0f, 200.0f}));

    const Rect inset =
        InParent(*UiBuild::Stretched("Inset", *m_parent, {.left = 10.0f, .bottom = 20.0f, .right = 30.0f, .top = 40.0f}));
    EXPECT_EQ(inset, (Rect{10.0f, 20.0f, 360.0f, 140.0f}));

    // Negative insets reach past the parent: a shadow below a card.
    const Rect shadow = InParent(*UiBuild::Stretched("Shadow", *m_parent, {.bottom = -8.0f, .top = 4.0f}));
    EXPECT_EQ(shadow, (Rect{0.0f, -8.0f, 400.0f, 204.0f}));
}

TEST(SpritePainter, ClearTexelsBesideAShapeTakeItsColourSoFilteringAddsNoDarkFringe)
{
    SpritePainter painter(32);
    painter.Paint([](Vector2 p) { return Sdf::Box(p, {0.25f, 0.5f}, {0.125f, 0.25f}, 0.0f); }, Color{0.0f, 0.0f, 1.0f, 1.0f});
    painter.Paint([](Vector2 p) { return Sdf::Disc(p, {0.75f, 0.5f}, 0.125f); }, Color::red);
    const std::shared_ptr<Texture2D> texture = painter.ToSprite("test")->GetTexture();

    EXPECT_EQ(texture->GetPixel32(8, 16), (Color32{0, 0, 255, 255}));    // inside the square
    EXPECT_EQ(texture->GetPixel32(24, 16), (Color32{255, 0, 0, 255}));   // inside the disc
    // One texel past each shape's edge: nothing shows, but in the shape's own colour.
    EXPECT_EQ(texture->GetPixel32(12, 16), (Color32{0, 0, 255, 0}));
    EXPECT_EQ(texture->GetPixel32(29, 16), (Color32{255, 0, 0, 0}));
    // Far from both, the texel stays as it began.
    EXPECT_EQ(texture->GetPixel32(16, 2), (Color32{0, 0, 0, 0}));
}

TEST(SpritePainter, ALaterShapeLiesOverAnEarlierOneAndAnEraseCutsThroughBoth)
{
    SpritePainter painter(16);
    painter.Paint([](Vector2 p) { return Sdf::Box(p, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.0f); }, Color::white);
    painter.Paint([](Vector2 p) { return Sdf::Box(p, {0.5f, 0.5f}, {0.25f, 0.25f}, 0.0f); }, Color::red);
    painter.Erase([](Vector2 p) { return Sdf::Box(p, {0.5f, 0.5f}, {0.125f, 0.125f}, 0.0f); });
    const std::shared_ptr<Texture2D> texture = painter.ToSprite("test")->GetTexture();

    EXPECT_EQ(texture->GetPixel32(1, 1), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(texture->GetPixel32(5, 5), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(texture->GetPixel32(8, 8).a, 0);
}
