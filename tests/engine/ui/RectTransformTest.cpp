/*
 * Checks rectangle placement from anchors, pivot, offsets and size, then the conversion between
 * screen and local points, and finally how the canvas scales to the screen. Tests set values in
 * canvas units and compare the resulting corners in screen pixels. With the default rig one unit
 * is half a pixel, so most expected boxes are unit sums divided by two. Changes to a rectangle are
 * read back at once, while a change of screen size is followed by a stepped frame before anything
 * is checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiTestRig.h"

namespace {
constexpr float Tolerance = 1e-3f;

// The lower-left and upper-right corners on the screen, in pixels.
struct ScreenBox {
    float left, bottom, right, top;
};

// Reads two opposite corners, index 0 for the lower left and index 2 for the upper right, which
// describe the whole box only while the rectangle is not rotated.
ScreenBox OnScreen(const RectTransform& rect)
{
    const auto corners = rect.GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

void ExpectBox(const ScreenBox& actual, const ScreenBox& expected)
{
    EXPECT_NEAR(actual.left, expected.left, Tolerance);
    EXPECT_NEAR(actual.bottom, expected.bottom, Tolerance);
    EXPECT_NEAR(actual.right, expected.right, Tolerance);
    EXPECT_NEAR(actual.top, expected.top, Tolerance);
}
}  // namespace

TEST(RectTransform, PlacesRectanglesOnTheCanvasAsWorkedOutByHand)
{
    // The canvas is 1080 x 1920 units on 540 x 960 pixels: half a pixel per unit.
    const struct {
        const char* name;
        // On each axis the size is the anchor span plus sizeDelta, and anchoredPosition moves the
        // pivot away from the anchors. For "stretched both ways" the width is 1080 - 40 = 1040 and
        // the centre lies at 540 - 10 = 530, so the rectangle spans 10 to 1050 units, or 5 to 525
        // pixels.
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        ScreenBox expected;
        // The local rectangle in units, with the pivot as origin: its lower-left corner is minus
        // pivot times size. A pivot of {0.5, 1} on 880 x 300 gives {-440, -300}.
        Rect rect;
    } cases[] = {
        {"centred point anchors", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {200, 100},
         {270, 480, 370, 530}, {-100, -50, 200, 100}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {10, 920, 60, 945}, {0, -50, 100, 50}},
        {"bottom-right, pivot there", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {60, 40}, {505, 5, 535, 25}, {-60, 0, 60, 40}},
        {"stretched both ways", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {5, 10, 525, 940},
         {-520, -930, 1040, 1860}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {-200, 300}, {50, 760, 490, 910},
         {-440, -300, 880, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiRig rig;
        RectTransform* rect = RectTransform::Create("box", &rig.Root());
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.sizeDelta);
        rect->SetAnchoredPosition(c.anchoredPosition);
        ExpectBox(OnScreen(*rect), c.expected);
        const Rect r = rect->GetRect();
        EXPECT_NEAR(r.x, c.rect.x, Tolerance);
        EXPECT_NEAR(r.y, c.rect.y, Tolerance);
        EXPECT_NEAR(r.width, c.rect.width, Tolerance);
        EXPECT_NEAR(r.height, c.rect.height, Tolerance);
    }
}

TEST(RectTransform, OffsetsAreTheCornersMeasuredFromTheAnchors)
{
    UiRig rig;
    RectTransform* rect = RectTransform::Create("panel", &rig.Root());
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({10, 20});
    rect->SetOffsetMax({-30, -40});
    // The size delta is offsetMax minus offsetMin: -30 - 10 = -40 and -40 - 20 = -60. The centred
    // pivot then lies at 10 - 20 = -10 and 20 - 30 = -10. These are the values of the "stretched
    // both ways" case above, so the box is the same.
    EXPECT_EQ(rect->GetSizeDelta(), (Vector2{-40, -60}));
    EXPECT_NEAR(rect->GetAnchoredPosition().x, -10.0f, Tolerance);
    EXPECT_NEAR(rect->GetAnchoredPosition().y, -10.0f, Tolerance);
    ExpectBox(OnScreen(*rect), {5, 10, 525, 940});
    EXPECT_NEAR(rect->GetOffsetMin().x, 10.0f, Tolerance);
    EXPECT_NEAR(rect->GetOffsetMax().y, -40.0f, Tolerance);
}

TEST(RectTransform, NestedRectanglesFollowTheirParentsRectangle)
{
    UiRig rig;
    RectTransform* bar = RectTransform::Create("bar", &rig.Root());
    bar->SetAnchors({0, 0.5f}, {1, 0.5f});
    bar->SetSizeDelta({-100, 200});   // 980 x 200 units across the middle
    RectTransform* edge = RectTransform::Create("edge", bar);
    edge->SetAnchors({1, 0}, {1, 1});
    edge->SetPivot({1, 0.5f});
    edge->SetSizeDelta({50, -20});    // 50 x 180 units on the bar's right edge
    // The bar spans 50 to 1030 by 860 to 1060 units. The child ends at the same right edge, is 50
    // units wide, and its negative size delta leaves 10 units free above and below.
    ExpectBox(OnScreen(*bar), {25, 430, 515, 530});
    ExpectBox(OnScreen(*edge), {490, 435, 515, 525});

    // A taller bar takes the stretched child with it; the anchored values stay.
    bar->SetSizeDelta({-100, 400});
    // The bar now spans 760 to 1160 units vertically, and the child keeps its 10 unit margins: 770
    // to 1150, or 385 to 575 pixels.
    ExpectBox(OnScreen(*edge), {490, 385, 515, 575});
    EXPECT_EQ(edge->GetAnchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(edge->GetSizeDelta(), (Vector2{50, -20}));
}

TEST(RectTransform, ChildAnchoredToTheTopKeepsItsDistanceWhenTheParentGrows)
{
    UiRig rig;
    RectTransform* window = MakeRect(rig.Root(), "window", {400, 600});
    RectTransform* title = RectTransform::Create("title", window);
    title->SetAnchors({0.5f, 1}, {0.5f, 1});
    title->SetPivot({0.5f, 1});
    title->SetSizeDelta({300, 80});
    title->SetAnchoredPosition({0, -20});
    // Measured between the two top edges, so the check does not depend on where the window itself
    // lies. Growing by 400 units about its centre lifts the window's top by 200 units, and the
    // title has to rise with it.
    const float topGap = OnScreen(*window).top - OnScreen(*title).top;
    window->SetSizeDelta({400, 1000});
    EXPECT_NEAR(OnScreen(*window).top - OnScreen(*title).top, topGap, Tolerance);
    EXPECT_NEAR(topGap, 10.0f, Tolerance);   // 20 units at half a pixel each
}

TEST(RectTransform, MovingTheTransformDirectlyMovesTheAnchoredPosition)
{
    UiRig rig;
    RectTransform* content = RectTransform::Create("content", &rig.Root());
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 3000});
    const Vector3 local = content->GetLocalPosition();
    // Writes the plain transform position instead of the anchored one. The anchored position began
    // at zero, so it must now read exactly the 250 units added.
    content->SetLocalPosition({local.x, local.y + 250.0f, local.z});
    EXPECT_NEAR(content->GetAnchoredPosition().y, 250.0f, Tolerance);
    // And the parent changing size keeps that anchored position.
    Screen::SetSize(540, 1200);
    // The new screen size reaches the canvas in this frame. The width is unchanged, so the scale
    // stays at one half and the canvas becomes 2400 units high. The content's top is 250 units
    // above the canvas's top edge, which is 125 pixels above 1200.
    rig.platform.Step();
    EXPECT_NEAR(content->GetAnchoredPosition().y, 250.0f, Tolerance);
    EXPECT_NEAR(OnScreen(*content).top, 1200.0f + 125.0f, Tolerance);
}

TEST(RectTransform, ReparentingKeepsEitherTheLocalValuesOrTheWorldPlace)
{
    UiRig rig;
    RectTransform* left = MakeRect(rig.Root(), "left", {200, 200}, {-300, 0});
    RectTransform* right = MakeRect(rig.Root(), "right", {200, 200}, {300, 0});
    RectTransform* badge = MakeRect(*left, "badge", {50, 50}, {10, 10});

    // Passing false keeps the anchored values, so the badge jumps to the new parent: 270 + 150
    // pixels for the parent's centre, 5 more for its own offset, and 12.5 to either side for its
    // 50 units.
    badge->SetParent(right, false);
    EXPECT_EQ(badge->GetAnchoredPosition(), (Vector2{10, 10}));
    ExpectBox(OnScreen(*badge), {270 + 150 + 5 - 12.5f, 480 + 5 - 12.5f, 270 + 150 + 5 + 12.5f, 480 + 5 + 12.5f});

    const ScreenBox before = OnScreen(*badge);
    // Passing true keeps the place on the screen and recomputes the local values instead. The
    // parents' centres are 600 units apart, so the horizontal offset becomes 10 + 600 = 610.
    badge->SetParent(left, true);
    ExpectBox(OnScreen(*badge), before);
    EXPECT_NEAR(badge->GetAnchoredPosition().x, 610.0f, Tolerance);
}

TEST(RectTransform, SizesAndEdgeInsetsSetOneAxis)
{
    UiRig rig;
    RectTransform* panel = MakeRect(rig.Root(), "panel", {600, 400});
    RectTransform* strip = RectTransform::Create("strip", panel);
    strip->SetAnchors({0, 0}, {1, 0});
    // Sets the resulting size rather than the delta. The anchors already span the panel's 600
    // units, so the stored delta must be 500 - 600 = -100.
    strip->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    EXPECT_NEAR(strip->GetRect().width, 500.0f, Tolerance);
    EXPECT_NEAR(strip->GetSizeDelta().x, -100.0f, Tolerance);

    RectTransform* item = RectTransform::Create("item", panel);
    item->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 30, 100);
    // The box below checks both axes, so this horizontal call must leave the vertical placement
    // made just before it intact.
    item->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 40, 120);
    // The panel spans 270 +- 150 by 480 +- 100 pixels.
    ExpectBox(OnScreen(*item), {120 + 20, 580 - 15 - 50, 120 + 20 + 60, 580 - 15});
    // An inset of zero puts the item's right edge on the panel's: 270 + 150 = 420 pixels.
    item->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 0, 100);
    EXPECT_NEAR(OnScreen(*item).right, 420.0f, Tolerance);
}

TEST(RectTransform, ScreenPointsConvertToLocalPoints)
{
    UiRig rig;
    RectTransform* rect = MakeRect(rig.Root(), "button", {200, 100}, {100, 50});   // 270..370 x 480..530 pixels
    const std::optional<Vector2> local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {370, 505});
    // Stops the test here if there is no result, because the next lines dereference the optional.
    ASSERT_TRUE(local.has_value());
    // The point is 50 pixels right of the rectangle's centre at (320, 505), which is 100 units
    // from the pivot.
    EXPECT_NEAR(local->x, 100.0f, Tolerance);
    EXPECT_NEAR(local->y, 0.0f, Tolerance);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {271, 481}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {269, 481}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {300, 531}));

    // Turned a quarter about z, the rectangle stands 100 wide and 200 high.
    rect->SetLocalEulerAngles({0, 0, 90});
    // On screen the rectangle now reaches 25 pixels to either side and 50 up and down. The first
    // point, 45 above the centre, was outside before the turn, and the second, 45 to the right,
    // was inside, so both answers depend on the rotation being applied.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {320, 505 + 45}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {320 + 45, 505}));
    // Seen edge-on nothing lies under a screen point.
    rect->SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {320, 505}).has_value());
}

TEST(CanvasScaler, CanvasSizeFollowsTheScreenAndTheMatchMode)
{
    const struct {
        const char* name;
        int width, height;
        CanvasScaler::ScreenMatchMode mode;
        float match;
        // The scale is built from the ratios of the screen to 1080 x 1920. Match 0 takes the width
        // ratio and match 1 the height ratio; in between they are blended as logarithms, so ratios
        // 0.5 and 1 at match 0.5 give sqrt(0.5), not 0.75. Expand takes the smaller ratio, which
        // makes the tablet's canvas 1440 x 1920, and Shrink the larger, which makes it 1080 x
        // 1440.
        float scale;
    } cases[] = {
        {"phone at half size", 540, 960, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 0.5f},
        {"tall phone, width", 1080, 2340, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.0f},
        {"tablet, width", 1536, 2048, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1536.0f / 1080.0f},
        {"tablet, height", 1536, 2048, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 2048.0f / 1920.0f},
        {"halfway in log space", 540, 1920, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(0.5f)},
        {"expand", 1536, 2048, CanvasScaler::ScreenMatchMode::Expand, 0.0f, 2048.0f / 1920.0f},
        {"shrink", 1536, 2048, CanvasScaler::ScreenMatchMode::Shrink, 0.0f, 1536.0f / 1080.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiRig rig(c.width, c.height);
        rig.scaler->SetScreenMatchMode(c.mode);
        rig.scaler->SetMatchWidthOrHeight(c.match);
        // No frame is stepped after the mode and match are set, so the new scale must already be
        // visible to a direct read.
        EXPECT_NEAR(rig.canvas->GetScaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(rig.canvas->GetSize().x, static_cast<float>(c.width) / c.scale, 0.01f);
        EXPECT_NEAR(rig.canvas->GetSize().y, static_cast<float>(c.height) / c.scale, 0.01f);
        // Whatever the scale, canvas size times scale must cover the screen exactly.
        ExpectBox(OnScreen(rig.Root()), {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)});
    }
}

TEST(CanvasScaler, ScreenResizeResizesTheCanvasBeforeTheNextDraw)
{
    UiRig rig;
    RectTransform* fullWidth = RectTransform::Create("strip", &rig.Root());
    fullWidth->SetAnchors({0, 0}, {1, 0});
    fullWidth->SetPivot({0.5f, 0});
    fullWidth->SetSizeDelta({0, 100});
    Screen::SetSize(1080, 1920);
    rig.platform.Step();
    EXPECT_NEAR(rig.canvas->GetScaleFactor(), 1.0f, 1e-6f);
    // At scale 1 the strip's 100 units are 100 pixels high, and its stretched anchors carry it
    // across the new width of 1080. At the former size it covered 540 x 50.
    ExpectBox(OnScreen(*fullWidth), {0, 0, 1080, 100});
}
