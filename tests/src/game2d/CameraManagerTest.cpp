/*
 * Checks how the camera manager fits a picture to the workspace, limits zoom and panning, and
 * refits when the layout or the screen changes. Init takes the picture size in cells and sets the
 * viewport, default size and bounds that later zooms and moves work within. Expected values follow
 * from one geometry: a canvas 1080 x 1920 units on a 540 x 960 screen, with 20 cells to a world
 * unit. ChangeZoom multiplies the current zoom, so tests that need a known start first shrink it
 * back to 1. Changes that depend on layout or easing show only after frames are stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "tests/src/game2d/CameraTestScene.h"

namespace {
// For viewport rectangles, which are fractions of the screen, 0.001 is still less than one pixel
// of a height of 960.
constexpr float Tolerance = 1e-3f;

void ExpectRect(Rect actual, Rect expected)
{
    EXPECT_NEAR(actual.x, expected.x, Tolerance);
    EXPECT_NEAR(actual.y, expected.y, Tolerance);
    EXPECT_NEAR(actual.width, expected.width, Tolerance);
    EXPECT_NEAR(actual.height, expected.height, Tolerance);
}
}  // namespace

class CameraManagerTest : public CameraTestScene {};

TEST_F(CameraManagerTest, ASquarePictureFillsTheWorkspaceWidthWithBoundsAroundIt)
{
    MakePicture(40, 40);
    cameras->Init(40, 40);

    // The viewport runs from the workspace's lower edge to 150 units above its top.
    ExpectRect(cameras->GetDefaultRect(), {0, 250.0f / 1920, 1, 1620.0f / 1920});
    ExpectRect(camera->rect(), cameras->GetDefaultRect());
    // The workspace's 1470 units plus 150 give 1620 of 1920, and that share of 960 pixels is 810.
    EXPECT_EQ(camera->pixelRect().height, 810);
    // The orthographic size is half the visible height. The 40 cells are 2 world units wide, and a
    // viewport of 540 x 810 pixels then shows 3 units of height, hence 1.5.
    EXPECT_NEAR(cameras->GetDefaultOrtoSize(), 1.5f, Tolerance);
    EXPECT_NEAR(camera->orthographicSize(), 1.5f, Tolerance);

    // The zero bounds are the picture alone; the bounds checked next add the margin into which a
    // zoomed view may be dragged.
    ExpectRect(cameras->GetZeroBounds(), {-1, -1, 2, 2});
    ExpectRect(cameras->GetBounds(), {-1.9f, -1.7f, 3.8f, 3.8f});   // 3.8 x 3.8 around (0, 0.2)
    EXPECT_NEAR(cameras->GetCameraPos().x, 0, Tolerance);
    EXPECT_NEAR(cameras->GetCameraPos().y, 0, Tolerance);
    EXPECT_NEAR(camera->GetTransform().GetPosition().z, -10, Tolerance);

    // The picture's left and right edges meet the screen's.
    EXPECT_NEAR(OnScreen(-1, 0).x, 0, 0.01f);
    EXPECT_NEAR(OnScreen(1, 0).x, 540, 0.01f);
}

TEST_F(CameraManagerTest, DefaultSizeFollowsTheViewportShape)
{
    const struct {
        const char* name;
        float workspaceHeight;
        float orthoSize;
    } cases[] = {
        {"portrait, 1.5 times as tall as wide", 1470, 1.5f},
        {"landscape keeps 2.4 world units of height", 400, 1.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        workspace->SetSizeDelta({1080, c.workspaceHeight});
        cameras->Init(40, 40);
        EXPECT_NEAR(cameras->GetDefaultOrtoSize(), c.orthoSize, Tolerance);
    }
}

TEST_F(CameraManagerTest, LargestZoomMakesACellAboutAFingerWide)
{
    const struct {
        const char* name;
        bool tablet;
        float precision;
        // For the phone this is about 4.82. At zoom 1 a cell covers 1080 / 40 = 27 canvas units,
        // so at the limit it covers about 130. The tablet gives about 3.70 and 100 units.
        float maxZoom;
        float cellUnits;
    } cases[] = {
        {"phone", false, 0.096f, 750.0f / (0.096f * 1620.0f), 500.0f / 3.84f},
        {"tablet", true, 0.1f, 600.0f / (0.1f * 1620.0f), 100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tablet) UseTablet(); else UsePhone();
        cameras->ChangeZoom(0.001f);   // back to 1 from the case before
        cameras->Init(40, 40);
        EXPECT_NEAR(loupe->GetPrecision(), c.precision, 1e-5f);
        EXPECT_NEAR(loupeCamera->orthographicSize(), c.precision, 1e-5f);
        EXPECT_NEAR(cameras->GetMaxZoom(), c.maxZoom, Tolerance);
        // The recommended limit lies 0.5 above the hard one that ChangeZoom stops at. EndZoom
        // eases back to this higher value.
        EXPECT_NEAR(cameras->GetRecommendMaxZoom(), c.maxZoom + 0.5f, Tolerance);

        cameras->ChangeZoom(100);
        EXPECT_NEAR(cameras->GetZoom(), c.maxZoom, Tolerance);
        // One cell of 1 / 20 world units, measured on the screen in canvas units.
        const float cellPixels = OnScreen(0.05f, 0).x - OnScreen(0, 0).x;
        EXPECT_NEAR(cellPixels / CanvasScale, c.cellUnits, 0.05f);
    }
}

TEST_F(CameraManagerTest, ThePictureIsFittedAgainOnceTheLayoutHasSettled)
{
    workspace->SetSizeDelta({1080, 400});   // not laid out yet when the picture opens
    cameras->Init(40, 40);
    EXPECT_NEAR(cameras->GetDefaultOrtoSize(), 1.2f, Tolerance);
    // Init is not called again: the step after it must pick up the changed workspace by itself.
    workspace->SetSizeDelta({1080, WorkspaceHeight});
    Platform().Step();
    EXPECT_NEAR(cameras->GetDefaultOrtoSize(), 1.5f, Tolerance);
    ExpectRect(camera->rect(), {0, 250.0f / 1920, 1, 1620.0f / 1920});
}

TEST_F(CameraManagerTest, ZoomStaysBetweenOneAndTheLargest)
{
    cameras->Init(40, 40);
    const float maxZoom = cameras->GetMaxZoom();
    cameras->ChangeZoom(1.5f);
    EXPECT_NEAR(cameras->GetZoom(), 1.5f, Tolerance);
    EXPECT_NEAR(camera->orthographicSize(), 1.0f, Tolerance);
    cameras->Scroll(1);
    EXPECT_NEAR(cameras->GetZoom(), 1.65f, Tolerance);
    // The opposite scroll must undo the first exactly. Multiplying 1.65 by 0.9 would give 1.485
    // and fail.
    cameras->Scroll(-1);
    EXPECT_NEAR(cameras->GetZoom(), 1.5f, Tolerance);
    cameras->ChangeZoom(1000);
    EXPECT_NEAR(cameras->GetZoom(), maxZoom, Tolerance);
    cameras->ChangeZoom(1e-6f);
    EXPECT_NEAR(cameras->GetZoom(), 1.0f, Tolerance);
}

TEST_F(CameraManagerTest, AFactorThatIsNoNumberLeavesTheZoom)
{
    cameras->Init(40, 40);
    // Starts from 2 so that a bad factor treated as very small or very large, and thus clamped to
    // 1 or to the maximum, would be noticed.
    cameras->ChangeZoom(2);
    LogCapture log;
    for (float k : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        cameras->ChangeZoom(k);
        EXPECT_NEAR(cameras->GetZoom(), 2.0f, Tolerance) << k;
        EXPECT_TRUE(std::isfinite(camera->orthographicSize()));
    }
    EXPECT_EQ(log.Count("camera: zoom factor"), 4);
}

TEST_F(CameraManagerTest, AtZoomOneTheViewStaysOnThePicture)
{
    const struct {
        const char* name;
        int width, height;
        Vector2 expected;   // the camera after any pan
    } cases[] = {
        // A 2 x 2 picture in a 2 x 3 view: exactly as wide, and centred vertically.
        {"square", 40, 40, {0, 0}},
        // A 2 x 1 picture: as wide as the view, which is taller, so centred.
        {"landscape", 40, 20, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cameras->Init(c.width, c.height);
        // The wider bounds must not apply at zoom 1: they are 3.8 units across and would let a
        // view 2 units wide slide by 0.9 to either side.
        for (Vector2 drag : {Vector2{300, 0}, Vector2{-300, 0}, Vector2{0, 500}, Vector2{0, -500}}) {
            cameras->Move(drag);
            EXPECT_NEAR(cameras->GetCameraPos().x, c.expected.x, Tolerance);
            EXPECT_NEAR(cameras->GetCameraPos().y, c.expected.y, Tolerance);
        }
    }
}

TEST_F(CameraManagerTest, ZoomedInThePictureFollowsTheFingerUntilTheBounds)
{
    cameras->Init(40, 40);
    cameras->ChangeZoom(2);   // a view of 1 x 1.5 world units
    const Vector2 before = OnScreen(0.3f, 0.2f);
    cameras->Move({-10, 7});
    const Vector2 after = OnScreen(0.3f, 0.2f);
    // The picture moves by the same pixels as the finger, so the camera itself goes the other way.
    // At zoom 2 the 540 pixels show 1 world unit, and 10 pixels are about 0.019 units.
    EXPECT_NEAR(after.x - before.x, -10, 0.01f);
    EXPECT_NEAR(after.y - before.y, 7, 0.01f);

    const struct {
        const char* name;
        Vector2 drag;
        Vector2 camera;
    } cases[] = {
        // The view's edges stop 0.9 world units past the picture, 0.2 higher.
        {"dragged far left shows the right margin", {-5000, 0}, {1.9f - 0.5f, 0}},
        {"dragged far down shows the top margin", {0, -5000}, {0, 2.1f - 0.75f}},
        {"dragged far right", {5000, 0}, {-1.9f + 0.5f, 0}},
        {"dragged far up", {0, 5000}, {0, -1.7f + 0.75f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cameras->ChangeZoom(0.001f);   // zoom 1 recentres on the picture
        cameras->ChangeZoom(2);
        // A drag of 5000 pixels is over 9 world units here, so the bounds alone decide where the
        // camera stops. Dragging left ends at 1.9 minus half the view's width, 1.4; dragging up
        // ends at -1.7 plus half its height, -0.95.
        cameras->Move(c.drag);
        EXPECT_NEAR(cameras->GetCameraPos().x, c.camera.x, Tolerance);
        EXPECT_NEAR(cameras->GetCameraPos().y, c.camera.y, Tolerance);
    }
}

TEST_F(CameraManagerTest, EndZoomEasesAZoomLeftAboveTheLimitBackInThreeFrames)
{
    // The largest zoom has the viewport height in its divisor, so 550 units instead of 1620 raise
    // it almost threefold.
    workspace->SetSizeDelta({1080, 400});   // a short workspace allows a deeper zoom
    cameras->Init(40, 40);
    Platform().Step();
    cameras->ChangeZoom(1000);
    const float deepZoom = cameras->GetZoom();
    workspace->SetSizeDelta({1080, WorkspaceHeight});
    // A drag of zero moves nothing but makes the manager take in the new layout. The zoom itself
    // stays where it was, now above the limit.
    cameras->Move({0, 0});   // the new layout lowers the largest zoom
    const float target = cameras->GetMaxZoom() + 0.5f;
    ASSERT_GT(deepZoom, target);

    cameras->EndZoom();
    // EndZoom only starts the easing, so the zoom is still unchanged before the next frame.
    EXPECT_NEAR(cameras->GetZoom(), deepZoom, Tolerance);
    for (int frame = 1; frame <= 3; ++frame) {
        Platform().Step();
        // The easing is linear: each frame covers a third of the way from the deep zoom to the
        // target. The three extra frames afterwards check that it stops there.
        EXPECT_NEAR(cameras->GetZoom(), deepZoom + (target - deepZoom) * frame / 3.0f, Tolerance) << frame;
    }
    Platform().StepFrames(3);
    EXPECT_NEAR(cameras->GetZoom(), target, Tolerance);

    cameras->ChangeZoom(0.5f);   // within the limit EndZoom leaves the zoom alone
    const float zoom = cameras->GetZoom();
    cameras->EndZoom();
    Platform().StepFrames(4);
    EXPECT_NEAR(cameras->GetZoom(), zoom, Tolerance);
}

TEST_F(CameraManagerTest, MoveZoomKeepsTheGivenPointInPlace)
{
    cameras->Init(40, 40);
    // The point lies away from the centre, 0.4 units or 108 pixels to the right at zoom 1. Zooming
    // about the centre would multiply that offset, so the camera has to shift along with the zoom.
    const Vector2 before = OnScreen(0.4f, 0.3f);
    cameras->StartRoutine(cameras->MoveZoomCoroutine({0.4f, 0.3f, 0}));
    Platform().StepFrames(15);   // 0.3 s and a little more
    EXPECT_NEAR(cameras->GetZoom(), cameras->GetMaxZoom(), Tolerance);
    const Vector2 after = OnScreen(0.4f, 0.3f);
    EXPECT_NEAR(after.x, before.x, 0.05f);
    EXPECT_NEAR(after.y, before.y, 0.05f);
}

// Neither handing over the camera nor fitting the picture may switch it on. That takes the
// separate call to EnableBackCamera.
TEST_F(CameraManagerTest, TheBackCameraWaitsForThePicture)
{
    GameObject* backObject = GameObject::Create("Back Camera");
    Camera* back = backObject->AddComponent<Camera>();
    backObject->SetActive(false);
    cameras->SetBackCamera(back);
    cameras->Init(40, 40);
    EXPECT_FALSE(backObject->IsActiveInHierarchy());
    cameras->EnableBackCamera();
    EXPECT_TRUE(backObject->IsActiveInHierarchy());
}

TEST_F(CameraManagerTest, APictureWithoutCellsIsNotFitted)
{
    LogCapture log;
    cameras->Init(0, 12);
    EXPECT_TRUE(log.Contains("camera: picture of 0 x 12 cells cannot be fitted"));
    // A refused size leaves the bounds empty and the zoom at 1, so nothing is divided by a width
    // of zero.
    EXPECT_EQ(cameras->GetZeroBounds(), Rect{});
    EXPECT_EQ(cameras->GetZoom(), 1.0f);
}

TEST_F(CameraManagerTest, AResizedScreenFitsTheOpenPictureAgain)
{
    MakePicture(40, 40);
    cameras->Init(40, 40);
    cameras->ChangeZoom(1.5f);
    Platform().StepFrames(3);   // the fit after the layout has settled is done
    ASSERT_NEAR(cameras->GetDefaultOrtoSize(), 1.5f, Tolerance);

    // The window grows wider: a 3:4 screen, whose canvas is laid out again in the next frame.
    Screen::SetSize(720, 960);
    // The engine's Screen and the test device each hold a size, and both are given the new one.
    Devices().screen.SetSize(720, 960);
    Platform().StepFrames(2);
    const PixelRect pixels = camera->pixelRect();
    ASSERT_EQ(pixels.width, 720);
    const float shape = static_cast<float>(pixels.height) / static_cast<float>(pixels.width);
    // If the viewport kept its old shape of 1.5, the default size would not change and the refit
    // could not be seen.
    ASSERT_LT(shape, 1.5f);
    // With the picture 2 units wide, half the visible height equals height divided by width, but
    // never less than 1.2.
    EXPECT_NEAR(cameras->GetDefaultOrtoSize(), std::max(shape, 1.2f), Tolerance);
    EXPECT_NEAR(camera->orthographicSize(), cameras->GetDefaultOrtoSize() / 1.5f, Tolerance) << "the zoom is kept";
    ExpectRect(camera->rect(), cameras->GetDefaultRect());

    // Back at zoom 1 the picture fills the new width exactly.
    cameras->ChangeZoom(0.1f);
    EXPECT_NEAR(OnScreen(-1, 0).x, 0, 0.01f);
    EXPECT_NEAR(OnScreen(1, 0).x, 720, 0.01f);
}
