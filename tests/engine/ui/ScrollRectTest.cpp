/*
 * Drives a ScrollRect with simulated touches, wheel steps and velocities, then checks where its
 * content comes to rest. ScrollRig adds a vertical list to UiRig's canvas and records the
 * positions sent to onValueChanged. Input is queued on the platform and takes effect when a frame
 * is stepped, so the tests queue, step and then read. Screen pixels are half canvas units, so a
 * finger moving 1 pixel scrolls 2 units.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestRig.h"

namespace {
constexpr double Frame = 1.0 / 60.0;

// A 400 x 400 view (pixels 170..370 x 380..580) on a 1200-unit column that
// starts at the view's top. Content y 0 shows the top, 800 the bottom.
struct ScrollRig : UiRig {
    ScrollRig()
    {
        view = MakeImage(Root(), "list", {400, 400}, {0, 0})->GetGameObject().AddComponent<ScrollRect>();
        content = RectTransform::Create("content", &view->GetGameObject().GetTransform());
        // Anchors along the view's top edge and a pivot at the content's own top make anchored y
        // the distance scrolled, 0 to 800. The zero x in the size delta keeps the content as wide
        // as the view.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1200});
        view->SetContent(content);
        view->SetHorizontal(false);
        // The handler captures this, so a rig must stay where it was built. The list keeps growing
        // until a test clears it.
        view->onValueChanged.Subscribe([this](Vector2 p) { reported.push_back(p); });
    }
    float Y() const { return content->GetAnchoredPosition().y; }

    ScrollRect* view = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vector2> reported;
};
}  // namespace

TEST(ScrollRect, NormalisedPositionSpansTheHiddenPartTopToBottom)
{
    ScrollRig rig;
    // y is (1 - normalised) * 800, where 800 is the 1200 of content less the 400 of view: 0.25
    // gives 600.
    const struct { float normalised, y; } cases[] = {{1.0f, 0.0f}, {0.0f, 800.0f}, {0.5f, 400.0f}, {0.25f, 600.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.normalised);
        rig.view->SetVerticalNormalizedPosition(c.normalised);
        EXPECT_NEAR(rig.Y(), c.y, 1e-2f);
        EXPECT_NEAR(rig.view->GetVerticalNormalizedPosition(), c.normalised, 1e-4f);
    }
    // Content no taller than the view counts as at the top.
    rig.content->SetSizeDelta({0, 300});
    rig.content->SetAnchoredPosition({0, 0});
    EXPECT_EQ(rig.view->GetVerticalNormalizedPosition(), 0.0f);
}

TEST(ScrollRect, ClampedContentNeverLeavesTheView)
{
    ScrollRig rig;
    rig.view->SetMovementType(ScrollRect::MovementType::Clamped);
    rig.platform.Touch(0, TouchPhase::Began, {270, 480});
    rig.platform.Step(Frame);
    for (float y = 500; y <= 2000; y += 100) {   // 1500 pixels up: 3000 units, far past the end
        rig.platform.Touch(0, TouchPhase::Moved, {270, y});
        rig.platform.Step(Frame);
        // Checked after every move, because a clamp applied only on release would still show a gap
        // during the drag.
        EXPECT_LE(rig.Y(), 800.0f + 1e-3f);
    }
    rig.platform.Touch(0, TouchPhase::Ended, {270, 2000});
    // Half a second after the release, any glide left from the fast drag must not have carried the
    // content past 800.
    rig.platform.StepFrames(30, Frame);
    EXPECT_NEAR(rig.Y(), 800.0f, 1e-3f);
    EXPECT_NEAR(rig.view->GetVerticalNormalizedPosition(), 0.0f, 1e-4f);
}

TEST(ScrollRect, ElasticContentSpringsBackWithoutOvershooting)
{
    ScrollRig rig;
    // No movement type is set here, so the test relies on springing back being the default.
    rig.content->SetAnchoredPosition({0, -100});   // pulled 100 units below the top
    rig.platform.Step(Frame);
    const float first = rig.Y();
    EXPECT_GT(first, -100.0f);
    EXPECT_LT(first, 0.0f);
    float previous = first;
    // Each frame may only bring the content nearer to 0, never back and never past it.
    for (int frame = 0; frame < 40; ++frame) {
        rig.platform.Step(Frame);
        EXPECT_GE(rig.Y(), previous);
        EXPECT_LE(rig.Y(), 0.0f);
        previous = rig.Y();
    }
    EXPECT_NEAR(rig.Y(), 0.0f, 0.5f);
    // The comparison is exact, so the spring has to end with its velocity set to zero, not merely
    // very small.
    EXPECT_EQ(rig.view->GetVelocity().y, 0.0f);
}

TEST(ScrollRect, InertiaGlidesAndDeceleratesByTheRatePerSecond)
{
    ScrollRig rig;
    rig.view->SetVerticalNormalizedPosition(0.5f);
    rig.view->SetVelocity({0, 500});
    // Drops anything reported while setting up, so that the single report expected below belongs
    // to the next step.
    rig.reported.clear();
    rig.platform.Step(0.1);
    // v = 500 * 0.135^0.1, then one frame of movement at that speed.
    const float speed = 500.0f * std::pow(0.135f, 0.1f);
    // The slowdown comes before the movement: speed is about 409.3, so y becomes about 440.9.
    // Moving first at 500 would give 450 and fail the next check.
    EXPECT_NEAR(rig.view->GetVelocity().y, speed, 1e-2f);
    EXPECT_NEAR(rig.Y(), 400.0f + speed * 0.1f, 1e-2f);
    ASSERT_EQ(rig.reported.size(), 1u);
    EXPECT_NEAR(rig.reported[0].y, 1.0f - rig.Y() / 800.0f, 1e-4f);

    rig.platform.StepFrames(200, 0.1);
    // Decay alone would leave a tiny speed after 200 steps, so exact zero needs a cut-off.
    EXPECT_EQ(rig.view->GetVelocity().y, 0.0f);
    // Each step covers about 0.8185 of the one before, so the glide adds up to about 40.9 / (1 -
    // 0.8185) = 225 units and ends near 625.
    EXPECT_GT(rig.Y(), 600.0f);
    EXPECT_LT(rig.Y(), 700.0f);
    // At rest nothing is reported.
    rig.reported.clear();
    rig.platform.StepFrames(5, 0.1);
    EXPECT_TRUE(rig.reported.empty());
}

TEST(ScrollRect, DragMovesTheContentWithTheFingerFromWhereTheDragBegan)
{
    ScrollRig rig;
    rig.platform.Touch(0, TouchPhase::Began, {270, 480});
    rig.platform.Step(Frame);
    // The first move, from 480 to 530, only begins the drag. Its 50 pixels do not scroll, so the
    // content does not jump.
    for (float y : {530.0f, 580.0f, 630.0f, 680.0f}) {
        rig.platform.Touch(0, TouchPhase::Moved, {270, y});
        rig.platform.Step(Frame);
    }
    // The drag began at 530: 150 pixels since are 300 units.
    EXPECT_NEAR(rig.Y(), 300.0f, 1e-2f);
    EXPECT_TRUE(rig.view->IsDragging());
    EXPECT_GT(rig.view->GetVelocity().y, 0.0f);
    rig.platform.Touch(0, TouchPhase::Ended, {270, 680});
    rig.platform.Step(Frame);
    EXPECT_FALSE(rig.view->IsDragging());
    EXPECT_GT(rig.Y(), 300.0f);   // it glides on

    // A new press stops the glide.
    rig.platform.Touch(1, TouchPhase::Began, {270, 480});
    rig.platform.Step(Frame);
    // The second touch uses another finger id and never moves, so the press alone has to clear the
    // velocity.
    EXPECT_EQ(rig.view->GetVelocity().y, 0.0f);
}

TEST(ScrollRect, WheelScrollsBySensitivityPerStep)
{
    ScrollRig rig;
    rig.view->SetScrollSensitivity(50);
    // The pointer must be over the view, since the wheel goes to what lies under it.
    Input::QueueMouseMove({270, 480});
    Input::QueueScroll(-2.0f);   // two steps down
    rig.platform.Step(Frame);
    EXPECT_NEAR(rig.Y(), 100.0f, 1e-3f);
    // One step up takes 50 off the 100 reached above, with no glide from the first scroll added.
    Input::QueueScroll(1.0f);
    rig.platform.Step(Frame);
    EXPECT_NEAR(rig.Y(), 50.0f, 1e-3f);
}
