/*
 * Checks how touches, the wheel and a held press act on the camera and cubes of the 3D game. Drag
 * and Pinch queue touches and step frames between them, so the receiver gets them as it would in
 * play, and the tests then read the camera's angles, position and size or the state of the cubes.
 * How many moves a gesture has matters as much as its length, because some effects happen once per
 * move. The model is the two-cube pair, number 1 and number 2.
 */
#include "engine/core/Screen.h"
#include "engine/device/Device.h"
#include "engine/device/RecordingVibration.h"
#include "engine/input/Input.h"
#include "src/game2d/WorkbookModel.h"
#include "src/game3d/InputReceiver3D.h"
#include "tests/src/game3d/Game3DFixture.h"

#include <chrono>

namespace {
class InputReceiver3DTest : public Game3DFixture {
protected:
    // Settings that must hold from the opening on, such as the vibration flags, are set before
    // this call.
    void OpenPair()
    {
        AddPair();
        StartToLibrary();
        Open("pair");
    }

    Vector2 Middle() const
    {
        return {static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f};
    }

    // A one-finger drag from one point to another in equal steps, a frame each.
    void Drag(Vector2 from, Vector2 to, int steps)
    {
        // The press has a frame of its own, so the moves that follow are seen as a drag.
        Platform().Touch(0, TouchPhase::Began, from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            // The last move already reaches the end point, so the release adds no travel.
            Platform().Touch(0, TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / steps));
            Step();
        }
        Platform().Touch(0, TouchPhase::Ended, to);
        Step();
    }

    // Two fingers around the middle, apart by the first distance and then by the second.
    void Pinch(float fromApart, float toApart)
    {
        const Vector2 middle = Middle();
        Platform().Touch(0, TouchPhase::Began, middle - Vector2{fromApart / 2.0f, 0.0f});
        Platform().Touch(1, TouchPhase::Began, middle + Vector2{fromApart / 2.0f, 0.0f});
        Step(2);
        // Both fingers move before the one frame is stepped, so the receiver sees a single change
        // of distance and not two halves of it.
        Platform().Touch(0, TouchPhase::Moved, middle - Vector2{toApart / 2.0f, 0.0f});
        Platform().Touch(1, TouchPhase::Moved, middle + Vector2{toApart / 2.0f, 0.0f});
        Step();
        Platform().Touch(0, TouchPhase::Ended, middle - Vector2{toApart / 2.0f, 0.0f});
        Platform().Touch(1, TouchPhase::Ended, middle + Vector2{toApart / 2.0f, 0.0f});
        Step(2);
    }

    float Yaw() { return MainCamera().GetTransform().GetEulerAngles().y; }
    float Pitch()
    {
        const float x = MainCamera().GetTransform().GetEulerAngles().x;
        // Angles come as 0 to 360, so a camera looking from below reads 280 and is returned as
        // -80, which can be compared with the limits.
        return x > 180.0f ? x - 360.0f : x;
    }
    InputReceiver3D& Input3D() { return *FindObjectOfType<InputReceiver3D>(true); }
};
}  // namespace

TEST_F(InputReceiver3DTest, ADragOfTheScreenWidthTurnsHalfRoundAndThePitchStopsAtEighty)
{
    OpenPair();
    const float width = static_cast<float>(Screen::Width());
    const float yaw = Yaw();
    // Starting at a tenth of the width keeps the whole drag of 0.8 widths on the screen.
    const Vector2 start{width * 0.1f, Middle().y};
    Drag(start, start + Vector2{width * 0.8f, 0.0f}, 8);
    // The remainder copes with passing 360: from 325 a turn of 144 ends at 109, and 109 - 325 +
    // 360 is 144 again.
    EXPECT_NEAR(std::fmod(Yaw() - yaw + 360.0f, 360.0f), 0.8f * 180.0f, 0.5f);
    // A turn colours nothing, even over a cube of the selected number.
    EXPECT_FALSE(CubeOfNumber(1)->IsColored());

    // Dragging up lowers the pitch. The drag is repeated to press against the limit, and the way
    // back spans 160 degrees, from -80 to 80.
    Drag(Middle() - Vector2{0.0f, 300.0f}, Middle() + Vector2{0.0f, 300.0f}, 6);
    Drag(Middle() - Vector2{0.0f, 300.0f}, Middle() + Vector2{0.0f, 300.0f}, 6);
    EXPECT_NEAR(Pitch(), -80.0f, 0.01f);
    Drag(Middle() + Vector2{0.0f, 300.0f}, Middle() - Vector2{0.0f, 300.0f}, 6);
    Drag(Middle() + Vector2{0.0f, 300.0f}, Middle() - Vector2{0.0f, 300.0f}, 6);
    Drag(Middle() + Vector2{0.0f, 300.0f}, Middle() - Vector2{0.0f, 300.0f}, 6);
    EXPECT_NEAR(Pitch(), 80.0f, 0.01f);
}

TEST_F(InputReceiver3DTest, EachTurnStepEasesTheCameraAFifthOfAUnitBackToTheModel)
{
    OpenPair();
    MainCamera().GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    // The first move only starts the turn; each later one eases the camera back.
    Drag(Middle(), Middle() + Vector2{60.0f, 0.0f}, 5);
    // Five moves give four easings of 0.2: 0.8, 0.6, 0.4 and 0.2.
    EXPECT_NEAR(MainCamera().GetTransform().GetPosition().x, 0.2f, 1e-4f);
    // Two moves give one more easing, which takes the remaining 0.2 and ends at the model without
    // passing it.
    Drag(Middle(), Middle() + Vector2{60.0f, 0.0f}, 2);
    EXPECT_NEAR(MainCamera().GetTransform().GetPosition().Magnitude(), 0.0f, 1e-4f);
}

TEST_F(InputReceiver3DTest, PinchAndWheelZoomWithinThreeToTwentyFiveAndFadeTheNumbers)
{
    OpenPair();
    struct Case {
        float sizeBefore, apartFrom, apartTo, sizeAfter;
    };
    // The size changes by the first distance over the second, then is held to 3 to 25: 10 x 200 /
    // 400 = 5, 4 x 200 / 400 = 2 becomes 3, and 20 x 400 / 200 = 40 becomes 25.
    for (const Case& c : {Case{10.0f, 200.0f, 400.0f, 5.0f}, Case{4.0f, 200.0f, 400.0f, 3.0f},
                          Case{20.0f, 400.0f, 200.0f, 25.0f}}) {
        // Set anew for each case, so that no case depends on the size the last one left.
        MainCamera().SetOrthographicSize(c.sizeBefore);
        Pinch(c.apartFrom, c.apartTo);
        EXPECT_NEAR(MainCamera().orthographicSize(), c.sizeAfter, 1e-3f) << c.sizeBefore;
        EXPECT_NEAR(CubeOfNumber(1)->FaceLook().color.a, InputReceiver3D::FadeFor(c.sizeAfter), 1e-4f);
    }
    // Two fingers on one point give no size that is not a number.
    Pinch(0.0f, 100.0f);
    EXPECT_TRUE(std::isfinite(MainCamera().orthographicSize()));

    MainCamera().SetOrthographicSize(11.0f);
    // The pointer is brought over the middle in a frame before the wheel turns.
    Input::QueueMouseMove(Middle());
    Step();
    Input::QueueScroll(1.0f);
    Step();
    // One notch takes one unit off the size, and at 10 the numbers are half faded.
    EXPECT_NEAR(MainCamera().orthographicSize(), 10.0f, 1e-3f);
    EXPECT_NEAR(CubeOfNumber(1)->FaceLook().color.a, 0.5f, 1e-4f);
    // At one unit a notch 15 would reach 25 from 10; the rest push against the limit.
    for (int i = 0; i < 40; ++i) Input::QueueScroll(-1.0f), Step();
    EXPECT_NEAR(MainCamera().orthographicSize(), 25.0f, 1e-3f);
}

TEST_F(InputReceiver3DTest, AHeldPressBrushesTheCubesItPassesWithoutVibratingForWrongOnes)
{
    // With right taps silent, the pulses counted below can come from wrong ones alone.
    AppData::SetVibroWrongEnabled(true);
    AppData::SetVibroRightEnabled(false);
    OpenPair();
    TapSwatch(1);
    VoxCubeItem* one = CubeOfNumber(1);
    VoxCubeItem* two = CubeOfNumber(2);
    const Vector2 from = CubePoint(*one), to = CubePoint(*two);

    Platform().Touch(0, TouchPhase::Began, from);
    Step();
    // The finger rests while the clock moves on by 200 ms, and the next frame turns the held press
    // into a brush.
    Clock::Advance(std::chrono::milliseconds(200));
    Step();
    EXPECT_EQ(Input3D().GetCurrentTapState(), InputReceiver::TapState::BrushMode);
    EXPECT_EQ(WorkbookModel::Instance()->GetColorizationModeModel().GetCurrentSpaceType(),
              ColorizationModeModel::BrushType::Plural);
    // The last of the six moves lands on the middle of cube 2, so the brush does touch a cube of
    // the wrong number.
    for (int i = 1; i <= 6; ++i) {
        Platform().Touch(0, TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / 6.0f));
        Step();
    }
    Platform().Touch(0, TouchPhase::Ended, to);
    Step();
    EXPECT_TRUE(one->IsColored());
    EXPECT_FALSE(two->IsColored());
    // No pulse although vibration for wrong cubes is on: brushing over them is silent, and lifting
    // the finger puts the single brush back.
    EXPECT_EQ(Devices().vibration.Pulses(), 0);
    EXPECT_EQ(WorkbookModel::Instance()->GetColorizationModeModel().GetCurrentSpaceType(),
              ColorizationModeModel::BrushType::Singular);

    // A wrong tap does vibrate.
    Tap(CubePoint(*two));
    EXPECT_FALSE(two->IsColored());
    // The counter stood at 0, so this one pulse belongs to the tap.
    EXPECT_EQ(Devices().vibration.Pulses(), 1);
}
