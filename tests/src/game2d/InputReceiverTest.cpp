#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "src/core/ImageOpenType.h"
#include "src/data/ImageInfo.h"
#include "src/game2d/ColorizationModeModel.h"
#include "src/game2d/InputReceiver.h"
#include "src/game2d/NumberColoring.h"
#include "src/game2d/WorkbookModel.h"
#include "tests/src/game2d/CameraTestScene.h"

namespace {
using BrushType = ColorizationModeModel::BrushType;
using TapState = InputReceiver::TapState;

constexpr int Cells = 40;   // 40 x 40 red cells, 13.5 pixels a side at zoom 1
constexpr Color32 Red{255, 0, 0, 255};
// The middle of the picture camera's viewport (pixels 125 to 935 high).
constexpr Vector2 ViewCentre{270, 530};
// Frames of 1/30 s: a hold of 5 frames (0.167 s) is past the 0.15 s of a long press.
constexpr int ShortHoldFrames = 3;
constexpr int LongHoldFrames = 6;
}  // namespace

// The 2D view with a 40 x 40 red picture open in the colouring engine, red
// selected, and the touch input on a surface over the workspace.
class InputReceiverTest : public CameraTestScene {
protected:
    void SetUp() override
    {
        CameraTestScene::SetUp();
        AppData::SetLoupeEnabled(true);
        camera->GetGameObject().SetTag("MainCamera");
        WorkbookModel::Init();

        coloring = GameObject::Create("NumberColoring")->AddComponent<NumberColoring>();
        coloring->InitObject();
        auto picture = std::make_shared<Texture2D>(Cells, Cells);
        picture->SetPixels32(std::vector<Color32>(Cells * Cells, Red));
        picture->Apply();
        coloring->Init(ImageInfo("red"), ImageOpenType::New, picture);
        Models().GetCurrentColorModel().UpdateColor(Red.ToColor());

        RectTransform* surface = RectTransform::Create("input_surface", workspace);
        surface->SetAnchors({0, 0}, {1, 1});
        surface->SetSizeDelta({0, 0});
        surface->GetGameObject().AddComponent<Image>()->SetColor(Color::clear);
        input = surface->GetGameObject().AddComponent<InputReceiver>();
        input->SetCanvas(canvas);
        input->SetCameraManager(cameras);
        input->SetNumberColoring(coloring);

        cameras->Init(Cells, Cells);
        Platform().StepFrames(3);   // the camera's second fit and the engine's deferred steps
    }

    static WorkbookModel& Models() { return *WorkbookModel::Instance(); }
    static BrushType Brush() { return Models().GetColorizationModeModel().GetCurrentSpaceType(); }

    // The middle of a cell on the screen, in pixels.
    Vector2 CellOnScreen(int x, int y) const
    {
        const float side = 2.0f / Cells;
        return OnScreen(-1 + (static_cast<float>(x) + 0.5f) * side, -1 + (static_cast<float>(y) + 0.5f) * side);
    }

    bool Painted(int x, int y) const
    {
        return coloring->GetResMaterial()->mainTexture().texture->GetPixel32(x, y) == Red;
    }

    std::vector<std::string> PaintedCells() const
    {
        std::vector<std::string> cells;
        for (int y = 0; y < Cells; ++y)
            for (int x = 0; x < Cells; ++x)
                if (Painted(x, y)) cells.push_back(std::to_string(x) + ":" + std::to_string(y));
        return cells;
    }

    bool LoupeShown() const { return loupeRect->GetGameObject().IsActiveSelf(); }

    // Each call is delivered in the next frame.
    void Press(Vector2 at, int finger = 0) { Platform().Touch(finger, TouchPhase::Began, at); }
    void MoveTo(Vector2 at, int finger = 0) { Platform().Touch(finger, TouchPhase::Moved, at); }
    void Lift(Vector2 at, int finger = 0) { Platform().Touch(finger, TouchPhase::Ended, at); }
    void Step(int frames = 1) { Platform().StepFrames(frames); }

    NumberColoring* coloring = nullptr;
    InputReceiver* input = nullptr;
};

TEST_F(InputReceiverTest, AQuickTapPaintsOnReleaseAndAHoldPaintsAsABrush)
{
    const struct {
        const char* name;
        BrushType before;   // as the brush switcher left it
        int holdFrames;
        TapState whileHeld;
        BrushType whileHeldBrush;
        bool loupeWhileHeld;
        BrushType after;
    } cases[] = {
        {"quick tap", BrushType::Singular, ShortHoldFrames, TapState::Down, BrushType::Singular, false, BrushType::Singular},
        {"quick tap keeps the switcher's brush", BrushType::Plural, ShortHoldFrames, TapState::Down, BrushType::Plural, false,
         BrushType::Plural},
        {"hold of 0.2 s", BrushType::Singular, LongHoldFrames, TapState::BrushMode, BrushType::Plural, true, BrushType::Singular},
        {"hold leaves brush mode as Singular", BrushType::Plural, LongHoldFrames, TapState::BrushMode, BrushType::Plural, true,
         BrushType::Singular},
    };
    int column = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Models().GetColorizationModeModel().SetCurrentSpaceType(c.before);
        const int x = 14 + 3 * column, y = 20;   // away from the workspace's edges
        const Vector2 at = CellOnScreen(x, y);
        Press(at);
        Step();
        EXPECT_TRUE(PaintedCells().empty()) << "a press paints nothing";
        Step(c.holdFrames);
        EXPECT_EQ(input->GetCurrentTapState(), c.whileHeld);
        EXPECT_EQ(Brush(), c.whileHeldBrush);
        EXPECT_EQ(LoupeShown(), c.loupeWhileHeld);
        EXPECT_TRUE(PaintedCells().empty()) << "holding still in the middle paints nothing yet";
        Lift(at);
        Step();
        EXPECT_EQ(PaintedCells(), std::vector<std::string>{std::to_string(x) + ":" + std::to_string(y)});
        EXPECT_EQ(input->GetCurrentTapState(), TapState::None);
        EXPECT_EQ(Brush(), c.after);
        EXPECT_FALSE(LoupeShown());
        // Wipe the cell for the next case.
        coloring->Init(ImageInfo("red"), ImageOpenType::New, coloring->GetFullTexture());
        ++column;
    }
}

TEST_F(InputReceiverTest, TheBrushShowsTheLoupeOnlyWithTheSetting)
{
    AppData::SetLoupeEnabled(false);
    Press(CellOnScreen(20, 20));
    Step(1 + LongHoldFrames);
    EXPECT_EQ(input->GetCurrentTapState(), TapState::BrushMode);
    EXPECT_FALSE(LoupeShown());
    Lift(CellOnScreen(20, 20));
    Step();
    EXPECT_EQ(PaintedCells(), std::vector<std::string>{"20:20"});
}

TEST_F(InputReceiverTest, AHeldBrushRepeatsItsTapNearTheWorkspaceEdgesOnly)
{
    const struct {
        const char* name;
        int x, y;
        bool paintedWhileHeld;
    } cases[] = {
        {"middle", 20, 20, false},
        {"within a quarter loupe of the right edge", 39, 20, true},
        {"within a quarter loupe of the left edge", 0, 20, true},
        {"within three quarters of a loupe of the top", 20, 39, true},
        {"bottom row, above the workspace's lowest tenth", 20, 0, false},
    };
    // The same edges whether the workspace hangs from the canvas's top-left
    // corner or is stretched across its width.
    for (const bool stretched : {false, true}) {
        SCOPED_TRACE(stretched ? "stretched across the canvas" : "anchored at the top-left corner");
        if (stretched) {
            workspace->SetAnchors({0, 1}, {1, 1});
            workspace->SetPivot({0.5f, 1});
            workspace->SetAnchoredPosition({0, -TopBarUnits});
            workspace->SetSizeDelta({0, WorkspaceHeight});
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            Press(CellOnScreen(c.x, c.y));
            Step(1 + LongHoldFrames + 1);   // brush mode, then one frame held in it
            EXPECT_EQ(Painted(c.x, c.y), c.paintedWhileHeld);
            Lift(CellOnScreen(c.x, c.y));
            Step();
            EXPECT_TRUE(Painted(c.x, c.y));
            coloring->Init(ImageInfo("red"), ImageOpenType::New, coloring->GetFullTexture());
        }
    }
}

TEST_F(InputReceiverTest, ABrushStrokePaintsEveryCellItCrossesInOneFrame)
{
    Press(CellOnScreen(10, 20));
    Step(1 + LongHoldFrames);
    ASSERT_EQ(input->GetCurrentTapState(), TapState::BrushMode);
    ASSERT_TRUE(PaintedCells().empty());
    MoveTo(CellOnScreen(30, 20));   // 270 pixels in one frame
    Step();
    // Cells 11 to 29 lie under no event position: only the points in between paint them.
    std::vector<std::string> row;
    for (int x = 10; x <= 30; ++x) row.push_back(std::to_string(x) + ":20");
    EXPECT_EQ(PaintedCells(), row);
    const Vector3 eye = loupeCamera->GetTransform().GetPosition();
    EXPECT_NEAR(eye.x, -1 + 30.5f / 20, 1e-3f);   // the loupe follows the stroke's end
    Lift(CellOnScreen(30, 20));
    Step();
    EXPECT_EQ(PaintedCells(), row);
    EXPECT_EQ(Brush(), BrushType::Singular);
}

TEST_F(InputReceiverTest, ADragPansWithoutPaintingAndStopsAtTheBounds)
{
    cameras->ChangeZoom(2);   // a view of 1 x 1.5 world units
    const Vector2 pressed = ViewCentre;
    const Vector3 under = camera->ScreenToWorldPoint({pressed.x, pressed.y, 10});
    Press(pressed);
    Step();
    MoveTo({pressed.x - 30, pressed.y});   // past the toolkit's drag threshold: a pan, moving nothing yet
    Step();
    EXPECT_EQ(input->GetCurrentTapState(), TapState::Drag);
    MoveTo({pressed.x - 60, pressed.y + 20});
    Step();
    // The point first under the finger is under it again: nothing of the movement was lost.
    const Vector2 now = OnScreen(under.x, under.y);
    EXPECT_NEAR(now.x, pressed.x - 60, 0.05f);
    EXPECT_NEAR(now.y, pressed.y + 20, 0.05f);

    // Held still past the long-press time, a pan stays a pan.
    Step(LongHoldFrames);
    EXPECT_EQ(input->GetCurrentTapState(), TapState::Drag);
    for (int i = 1; i <= 10; ++i) {
        MoveTo({pressed.x - 60 - 200.0f * static_cast<float>(i), pressed.y - 400.0f * static_cast<float>(i)});
        Step();
    }
    // The view's right edge stops 0.9 world units right of the picture, its top 0.9 + 0.2 above.
    EXPECT_NEAR(cameras->GetCameraPos().x, 1.9f - 0.5f, 1e-3f);
    EXPECT_NEAR(cameras->GetCameraPos().y, 2.1f - 0.75f, 1e-3f);
    Lift({0, 0});
    Step();
    EXPECT_TRUE(PaintedCells().empty());
    EXPECT_EQ(input->GetCurrentTapState(), TapState::None);
}

TEST_F(InputReceiverTest, ASecondFingerEndsTheBrushAndPinchesAroundTheViewCentre)
{
    const Vector3 centreBefore = camera->ScreenToWorldPoint({ViewCentre.x, ViewCentre.y, 10});
    Press({ViewCentre.x - 50, ViewCentre.y}, 0);
    Step(1 + LongHoldFrames);
    ASSERT_EQ(input->GetCurrentTapState(), TapState::BrushMode);
    ASSERT_TRUE(LoupeShown());

    Press({ViewCentre.x + 50, ViewCentre.y}, 1);   // 100 pixels apart
    Step();
    EXPECT_EQ(input->GetCurrentTapState(), TapState::Multitouch);
    EXPECT_EQ(Brush(), BrushType::Singular);
    EXPECT_FALSE(LoupeShown());

    MoveTo({ViewCentre.x - 75, ViewCentre.y}, 0);   // 150 pixels apart
    MoveTo({ViewCentre.x + 75, ViewCentre.y}, 1);
    Step();
    EXPECT_NEAR(cameras->GetZoom(), 1.5f, 1e-3f);
    // What was under the pinch's middle still is.
    const Vector2 centreNow = OnScreen(centreBefore.x, centreBefore.y);
    EXPECT_NEAR(centreNow.x, ViewCentre.x, 0.05f);
    EXPECT_NEAR(centreNow.y, ViewCentre.y, 0.05f);

    // One finger up ends the pinch; the other one moving afterwards does nothing.
    Lift({ViewCentre.x + 75, ViewCentre.y}, 1);
    Step();
    EXPECT_EQ(input->GetCurrentTapState(), TapState::None);
    const Vector2 cameraAfterPinch = cameras->GetCameraPos();
    MoveTo({ViewCentre.x - 175, ViewCentre.y}, 0);
    Step();
    EXPECT_EQ(cameras->GetCameraPos(), cameraAfterPinch);
    EXPECT_NEAR(cameras->GetZoom(), 1.5f, 1e-3f);
    Lift({ViewCentre.x - 175, ViewCentre.y}, 0);
    Step();
    EXPECT_TRUE(PaintedCells().empty());
}

TEST_F(InputReceiverTest, APinchStartingWithBothFingersOnOnePointWaitsForThemToPart)
{
    // The desktop's pinch: the mouse's finger and its mirror through the screen's centre.
    const auto mirror = [](Vector2 p) { return Vector2{540 - p.x, 960 - p.y}; };
    const struct {
        const char* name;
        float offset;   // of the mouse from the screen's centre, in pixels
    } cases[] = {
        {"on one point", 0.0f},
        {"half a pixel apart", 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cameras->ChangeZoom(0.001f);
        const Vector2 start{270 + c.offset, 480};
        Press(start, 0);
        Press(mirror(start), 1);
        Step();
        ASSERT_EQ(input->GetCurrentTapState(), TapState::Multitouch);

        // The first step only measures; from then on the zoom follows the fingers' distance.
        const float firstApart = 2 * (10 + c.offset);
        for (int step = 1; step <= 3; ++step) {
            const Vector2 mouse{start.x + 10.0f * static_cast<float>(step), start.y};
            MoveTo(mouse, 0);
            MoveTo(mirror(mouse), 1);
            Step();
            const float apart = 2 * (10.0f * static_cast<float>(step) + c.offset);
            EXPECT_TRUE(std::isfinite(camera->orthographicSize()));
            EXPECT_NEAR(cameras->GetZoom(), apart / firstApart, 1e-3f) << step;
        }
        Lift(start, 0);
        Lift(mirror(start), 1);
        Step();
    }
}

TEST_F(InputReceiverTest, TheWheelZoomsByATenthAStep)
{
    Input::QueueMouseMove(ViewCentre);
    Input::QueueScroll(2);
    Step();
    EXPECT_NEAR(cameras->GetZoom(), 1.21f, 1e-3f);
    Input::QueueScroll(-1);
    Step();
    EXPECT_NEAR(cameras->GetZoom(), 1.1f, 1e-3f);
}

TEST_F(InputReceiverTest, APauseEndsTheBrushAndForgetsAPendingPress)
{
    // In brush mode: the pause ends it.
    Press(CellOnScreen(20, 20));
    Step(1 + LongHoldFrames);
    ASSERT_EQ(input->GetCurrentTapState(), TapState::BrushMode);
    Platform().Pause();
    EXPECT_EQ(input->GetCurrentTapState(), TapState::None);
    EXPECT_EQ(Brush(), BrushType::Singular);
    EXPECT_FALSE(LoupeShown());
    Platform().Resume();
    Lift(CellOnScreen(20, 20));
    Step();
    EXPECT_TRUE(PaintedCells().empty()) << "the stroke ended with the pause";

    // Pressed just before a pause: after the resume it never becomes a long press, nor a tap.
    Press(CellOnScreen(22, 20));
    Step();
    Platform().Pause();
    Platform().Resume();
    Step(10);
    EXPECT_NE(input->GetCurrentTapState(), TapState::BrushMode);
    EXPECT_EQ(Brush(), BrushType::Singular);
    Lift(CellOnScreen(22, 20));
    Step();
    EXPECT_TRUE(PaintedCells().empty());
}
