/*
 * Checks a BaseWindow's slides frame by frame, with the frame length chosen by each test.
 * MakeWindow leaves a hidden window parked at its style's closed position; Open and Close start a
 * slide, and each platform step moves it by speed times a capped frame time. The tests compare the
 * position after each step with the events the TestWindow records, because arriving, raising
 * "open" or "close" and hiding may fall on different frames. Style None and the fast calls need no
 * frames at all.
 */
#include "src/ui/BaseWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "tests/src/ui/TestWindow.h"
#include "tests/src/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Style = BaseWindow::WindowOpenStyle;

namespace {
// A 540 x 1000 screen with one canvas unit per pixel: the canvas is 540 wide
// and 1,000 high, so a bottom slide covers 1,050 units.
class Window : public UiFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first; MakeScreen then gives the screen size that the distances in
        // these tests are worked out from.
        UiFixture::SetUp();
        MakeScreen(540, 1000, false);
    }

    // The style has to be set before InitCanvas, which moves the window to that style's closed
    // position. The rectangle fills the canvas, so the window is 540 x 1000 as well.
    TestWindow& MakeWindow(Style style)
    {
        RectTransform* rect = RectTransform::Create("window", &Root());
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->SetSizeDelta({});
        TestWindow* window = rect->GetGameObject().AddComponent<TestWindow>();
        window->SetOpenStyle(style);
        // Starts hidden, so a test that sees the window shown knows the opening did it.
        rect->GetGameObject().SetActive(false);
        window->InitCanvas(&TheCanvas(), true);
        return *window;
    }

    static Vector2 Position(const TestWindow& window) { return window.GetRectTransform()->GetAnchoredPosition(); }
    static bool Shown(const TestWindow& window) { return window.GetGameObject().IsActiveInHierarchy(); }
};
}  // namespace

TEST_F(Window, EveryStyleWaitsFiftyUnitsBeyondItsEdge)
{
    const struct {
        Style style;
        Vector2 closed;
    } cases[] = {
        {Style::None, {0, 0}},         {Style::FromRight, {590, 0}}, {Style::FromBottom, {0, -1050}},
        {Style::FromLeft, {-590, 0}},  {Style::FromTop, {0, 1050}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        TestWindow& window = MakeWindow(c.style);
        EXPECT_EQ(Position(window), c.closed);
        // Asking for the position gives the same answer as the place InitCanvas put the window.
        EXPECT_EQ(window.GetClosedPosition(c.style), c.closed);
    }
}

TEST_F(Window, BottomSlideStepsAtMostAFiftiethOfASecondWorthAndOpensAFrameAfterArriving)
{
    // The speed is ten times the travel a second, 1,050 x 10 = 10,500. The last step stops at the
    // target: from -65.625 a full 164.0625 would overshoot to 98.4375, but the window lands on 0.
    const struct {
        const char* name;
        double frameSeconds;
        std::vector<float> positions;   // y after each frame until it arrives
    } cases[] = {
        // 0.2 s frames count as 0.05 s: 525 units a step instead of 2,100.
        {"slow frames", 0.2, {-525.0f, 0.0f}},
        // 10,500 units a second: 164.0625 a frame at 64 frames a second.
        {"64 frames a second", 1.0 / 64.0, {-885.9375f, -721.875f, -557.8125f, -393.75f, -229.6875f, -65.625f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestWindow& window = MakeWindow(Style::FromBottom);
        window.Open();
        EXPECT_TRUE(Shown(window));
        // Raised inside Open, before any frame has run.
        EXPECT_EQ(window.events, std::vector<std::string>{"start-open"});
        for (float expected : c.positions) {
            Platform().Step(c.frameSeconds);
            EXPECT_FLOAT_EQ(Position(window).y, expected);
            // This holds on the frame of arrival too: being in place is not yet being open.
            EXPECT_EQ(window.FrameOf("open"), -1);
        }
        const long long arrived = Time::FrameCount();
        Platform().Step(c.frameSeconds);
        EXPECT_EQ(window.FrameOf("open"), arrived + 1);
        EXPECT_EQ(Position(window), (Vector2{0, 0}));
        // Removes the window at once, so it takes no part in the next case's frames.
        Object::DestroyImmediate(&window.GetGameObject());
    }
}

TEST_F(Window, StyleNoneShowsAndHidesInTheSameCall)
{
    TestWindow& window = MakeWindow(Style::None);
    // An opened position other than 0 shows that None goes to the position it was given.
    window.SetOpenedPosition({10, 20});
    window.Open();
    EXPECT_TRUE(Shown(window));
    EXPECT_EQ(Position(window), (Vector2{10, 20}));
    // Both events come without a single step, so None does not depend on the frame loop.
    EXPECT_EQ(window.events, (std::vector<std::string>{"start-open", "open"}));
    EXPECT_TRUE(window.Close());
    EXPECT_FALSE(Shown(window));
    EXPECT_EQ(window.events, (std::vector<std::string>{"start-open", "open", "start-close", "close"}));
}

TEST_F(Window, SlideOutsHideOnTheFrameTheirSideSays)
{
    // Sideways the speed is 5,900 units a second, so a frame capped at 0.05 s moves 295, half of
    // 590. Either way the slide arrives on its second step.
    const struct {
        Style style;
        std::vector<Vector2> positions;   // after each frame of 0.2 s, to arrival
        bool hiddenOnArrival;
    } cases[] = {
        {Style::FromBottom, {{0, -525}, {0, -1050}}, false},   // hidden one frame later
        {Style::FromTop, {{0, 525}, {0, 1050}}, true},
        {Style::FromRight, {{295, 0}, {590, 0}}, true},
        {Style::FromLeft, {{-295, 0}, {-590, 0}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        TestWindow& window = MakeWindow(c.style);
        window.Open();
        // The slide in has to be finished first, so that the slide out starts from 0 and covers
        // the whole distance.
        ASSERT_TRUE(Platform().StepUntil([&] { return window.FrameOf("open") >= 0; }, 10, 0.2));
        EXPECT_TRUE(window.Close());
        for (Vector2 expected : c.positions) {
            Platform().Step(0.2);
            EXPECT_EQ(Position(window), expected);
        }
        EXPECT_EQ(!Shown(window), c.hiddenOnArrival);
        // Hiding and "close" go together: both on arrival, or both one frame later for the bottom.
        EXPECT_EQ(window.FrameOf("close") >= 0, c.hiddenOnArrival);
        Platform().Step(0.2);
        EXPECT_FALSE(Shown(window));
        EXPECT_EQ(window.events.back(), "close");
        Object::DestroyImmediate(&window.GetGameObject());
    }
}

TEST_F(Window, ClosingDuringTheSlideInGoesBackFromWhereItStandsAndNeverOpens)
{
    TestWindow& window = MakeWindow(Style::FromBottom);
    window.Open();
    Platform().StepFrames(2, 1.0 / 64.0);
    // Two steps in: -1050 + 2 x 164.0625 = -721.875. The way back starts here, with no jump to
    // either end.
    ASSERT_FLOAT_EQ(Position(window).y, -721.875f);
    window.Close();
    Platform().Step(1.0 / 64.0);
    EXPECT_FLOAT_EQ(Position(window).y, -885.9375f);
    // The first of these four frames reaches -1050 and the next one hides the window; two are
    // spare.
    Platform().StepFrames(4, 1.0 / 64.0);
    EXPECT_FALSE(Shown(window));
    EXPECT_EQ(Position(window), (Vector2{0, -1050}));
    // No "open" in the list: the close called off the opening that was still under way.
    EXPECT_EQ(window.events, (std::vector<std::string>{"start-open", "start-close", "close"}));
}

TEST_F(Window, ASlideArrivesEvenWhenItsFarEndGivesItNoWayToGo)
{
    const struct {
        const char* name;
        Style ownStyle;
        Style openWith;
        Vector2 from;
    } cases[] = {
        // A vertical slide measures its travel from the own style's closed
        // position: a side style gives it none.
        {"no travel", Style::FromRight, Style::FromTop, {0, -300}},
        // Standing above the target while the far end lies below.
        {"wrong side", Style::FromBottom, Style::FromBottom, {0, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestWindow& window = MakeWindow(c.ownStyle);
        // Shown and placed by hand, so the slide starts from the case's own position instead of
        // the closed one.
        window.GetGameObject().SetActive(true);
        window.GetRectTransform()->SetAnchoredPosition(c.from);
        window.Open(c.openWith);
        // The limit of 30 frames turns a slide that never arrives into a failure instead of an
        // endless loop.
        ASSERT_TRUE(Platform().StepUntil([&] { return window.FrameOf("open") >= 0; }, 30));
        EXPECT_EQ(Position(window), (Vector2{0, 0}));
        Object::DestroyImmediate(&window.GetGameObject());
    }
}

TEST_F(Window, ASlideStartingOnItsTargetFinishesOnItsFirstStep)
{
    TestWindow& window = MakeWindow(Style::FromBottom);
    window.GetGameObject().SetActive(true);
    // Puts the window on its opened position, so the slide has no distance left to cover.
    window.GetRectTransform()->SetAnchoredPosition({});
    window.Open();
    Platform().Step();
    EXPECT_EQ(Position(window), (Vector2{0, 0}));
    const long long arrived = Time::FrameCount();
    Platform().Step();
    // Even with nothing to cover, "open" keeps its distance of one frame from the arrival.
    EXPECT_EQ(window.FrameOf("open"), arrived + 1);
}

TEST_F(Window, DeferredOpenWaitsAtTheClosedPositionOfItsStyleAndRaisesNothingUntilItOpens)
{
    TestWindow& window = MakeWindow(Style::FromBottom);
    // The style passed in wins over the window's own: it waits at the left, -590, not at the
    // bottom where MakeWindow parked it.
    window.DefferedOpen(Style::FromLeft, 0.5f);
    // Active all through the wait, only out of view; "start-open" therefore marks the start of the
    // slide, not the moment the window is activated.
    EXPECT_TRUE(Shown(window));
    EXPECT_EQ(Position(window), (Vector2{-590, 0}));
    Platform().StepFrames(14);   // 0.467 s
    EXPECT_TRUE(window.events.empty());
    Platform().Step();           // 0.5 s
    EXPECT_EQ(window.events, std::vector<std::string>{"start-open"});
    ASSERT_TRUE(Platform().StepUntil([&] { return window.FrameOf("open") >= 0; }, 10));
    EXPECT_EQ(Position(window), (Vector2{0, 0}));
}

TEST_F(Window, FastOpenAndFastCloseMoveAtOnceWithoutEvents)
{
    std::vector<std::string> screens;
    TestWindow& window = MakeWindow(Style::FromBottom);
    window.reportedScreens = &screens;
    window.FastOpen();
    EXPECT_TRUE(Shown(window));
    EXPECT_EQ(Position(window), (Vector2{0, 0}));
    // The screen name is reported even though no event is raised, so the two do not depend on each
    // other.
    EXPECT_EQ(screens, std::vector<std::string>{"testWindow"});
    window.FastClose();
    EXPECT_FALSE(Shown(window));
    // Goes back to the closed position of its own style, ready for a later slide in.
    EXPECT_EQ(Position(window), (Vector2{0, -1050}));
    EXPECT_TRUE(window.events.empty());
}
