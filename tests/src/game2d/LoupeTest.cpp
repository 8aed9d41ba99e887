#include <gtest/gtest.h>

#include <cmath>

#include "tests/src/game2d/CameraTestScene.h"

namespace {
constexpr float Tolerance = 1e-2f;
// The sideways shift that puts a finger 30 units under the pinned loupe's centre on its rim.
const float RimShift = std::sqrt(150.0f * 150.0f - 30.0f * 30.0f);
}  // namespace

class LoupeTest : public CameraTestScene {};

TEST_F(LoupeTest, StandsOnTheFingerAndStaysInsideTheCanvas)
{
    const struct {
        const char* name;
        Vector2 size;     // the loupe's width and height in canvas units
        Vector2 finger;   // screen pixels
        Vector2 placed;   // canvas units from the canvas centre
    } cases[] = {
        {"middle of the screen: lower edge at the finger", {300, 300}, {270, 480}, {0, 150}},
        {"near the top: pinned, finger on the rim", {300, 300}, {270, 900}, {-RimShift, 810}},
        {"near the top-left corner: to the right of the finger", {300, 300}, {20, 900}, {-500 + RimShift, 810}},
        {"far right: a quarter of it outside", {300, 300}, {540, 480}, {540 - 75, 150}},
        {"far left: a quarter of it outside", {300, 300}, {0, 480}, {-540 + 75, 150}},
        // No rim point lies at the finger's height: it stays over the finger.
        {"taller than wide near the top", {200, 400}, {270, 930}, {0, 760}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loupeRect->SetSizeDelta(c.size);
        loupe->UpdatePosition(c.finger, {0.25f, -0.5f, 3});
        const Vector3 placed = loupeRect->GetLocalPosition();
        EXPECT_NEAR(placed.x, c.placed.x, Tolerance);
        EXPECT_NEAR(placed.y, c.placed.y, Tolerance);
        // The loupe camera looks at the touched point from its own distance.
        const Vector3 eye = loupeCamera->GetTransform().GetPosition();
        EXPECT_NEAR(eye.x, 0.25f, 1e-5f);
        EXPECT_NEAR(eye.y, -0.5f, 1e-5f);
        EXPECT_NEAR(eye.z, -5, 1e-5f);
    }
}

TEST_F(LoupeTest, PinnedAtTheTopTheFingerLiesOnTheRim)
{
    loupe->UpdatePosition({270, 900}, {});
    const Vector3 centre = loupeRect->GetLocalPosition();
    const Vector2 finger{0, 840};   // (270, 900) pixels from the canvas centre, in canvas units
    EXPECT_NEAR(std::hypot(finger.x - centre.x, finger.y - centre.y), LoupeSide / 2, Tolerance);
    EXPECT_NEAR(centre.y + LoupeSide / 2, 960, Tolerance);   // its top at the canvas's top
}

TEST_F(LoupeTest, ShowsOnlyWithTheSettingButAlwaysHides)
{
    GameObject& element = loupeRect->GetGameObject();
    GameObject& eye = loupeCamera->GetGameObject();

    AppData::SetLoupeEnabled(false);
    loupe->SwitchOnOff(true);
    EXPECT_FALSE(element.IsActiveSelf());
    EXPECT_FALSE(eye.IsActiveSelf());

    AppData::SetLoupeEnabled(true);
    loupe->SwitchOnOff(true);
    EXPECT_TRUE(element.IsActiveSelf());
    EXPECT_TRUE(eye.IsActiveSelf());

    // Turned off while shown: hiding must still work, or it would stay on screen.
    AppData::SetLoupeEnabled(false);
    loupe->SwitchOnOff(false);
    EXPECT_FALSE(element.IsActiveSelf());
    EXPECT_FALSE(eye.IsActiveSelf());
}

TEST_F(LoupeTest, TheCameraPlacesItOverThePicturePointUnderTheFinger)
{
    MakePicture(40, 40);
    cameras->Init(40, 40);
    // The screen's centre column, 100 pixels above the viewport's centre (pixel 530).
    const Vector2 finger{270, 630};
    cameras->UpdateLoupe(finger);
    const Vector3 eye = loupeCamera->GetTransform().GetPosition();
    EXPECT_NEAR(eye.x, 0, 1e-4f);
    EXPECT_NEAR(eye.y, 100.0f / 405.0f * 1.5f, 1e-3f);
    EXPECT_NEAR(loupeRect->GetLocalPosition().y, 630 / CanvasScale - 960 + LoupeSide / 2, Tolerance);

    // Above the picture, in the view's top margin: nothing under the finger, nothing moves.
    cameras->UpdateLoupe({270, 920});
    EXPECT_NEAR(loupeCamera->GetTransform().GetPosition().y, eye.y, 1e-5f);
}

TEST_F(LoupeTest, MatchingTheMainViewUsesTheImageShareOfTheViewport)
{
    cameras->Init(40, 40);
    loupe->SetLoupePrecision(*camera, 2.0f);
    // A 300-unit image over a 1620-unit viewport of half height 1.5, doubled.
    EXPECT_NEAR(loupeCamera->orthographicSize(), 300.0f / 1620.0f * 1.5f * 2.0f, 1e-4f);
}
