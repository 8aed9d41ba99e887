/*
 * Tests the immediate-mode debug layer, where a client function runs in the layer's passes and its
 * widget calls both draw and report input. GuiRig sends touches, steps a frame so that the layer
 * handles them, and records what a UI image beneath hears, which shows whether the layer kept the
 * input or let it through. Scroll offsets, window rectangles and toggle values live in the test's
 * own variables, which the client passes in and overwrites with the result. The last fixture draws
 * through an offscreen GL context and checks pixels instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/ui/GlScreenRig.h"
#include "tests/engine/ui/UiTestRig.h"

using Events = std::vector<std::string>;

namespace {
// Flips y between the two conventions: At(120, 50), a point 50 pixels below the top, becomes {120,
// 910}.
constexpr float ScreenHeight = 960.0f;

// A point given from the top-left, as the layer's rectangles are, in the platform's bottom-left pixels.
Vector2 At(float x, float yFromTop) { return {x, ScreenHeight - yFromTop}; }

// The game's screen with a full-screen image under everything that records what the UI hears.
struct GuiRig {
    GuiRig()
    {
        Image* backdrop = MakeImage(ui.Root(), "backdrop", {1080, 1920});
        // Input that the layer does not take lands on this image, so an empty uiEvents means the
        // layer kept it.
        backdrop->GetGameObject().AddComponent<EventRecorder>(uiEvents);
    }
    // The client captures the test's locals by reference and is registered with the static layer,
    // so it must be removed before a later test steps a frame.
    ~GuiRig() { DebugGui::RemoveClient(client); }

    // The client runs in every pass from the next frame on; one frame draws it once, so the layer knows where it is.
    void Draw(std::function<void()> onGui)
    {
        // Must come before the first touch: the layer can only give a press to a widget that it
        // has already placed.
        client = DebugGui::AddClient(std::move(onGui));
        ui.platform.Step();
    }
    void Press(Vector2 at, int finger = 0) { Send(finger, TouchPhase::Began, at); }
    void Move(Vector2 at, int finger = 0) { Send(finger, TouchPhase::Moved, at); }
    void Release(Vector2 at, int finger = 0) { Send(finger, TouchPhase::Ended, at); }
    void Send(int finger, TouchPhase phase, Vector2 at)
    {
        ui.platform.Touch(finger, phase, at);
        // One frame for each touch event, so Press and Release fall in different frames. Tests
        // that need both in one frame call the platform directly.
        ui.platform.Step();
    }
    void Tap(Vector2 at)
    {
        Press(at);
        Release(at);
    }

    UiRig ui;
    Events uiEvents;
    int client = 0;
};
}  // namespace

TEST(DebugGui, AButtonTakesATapOnItAndTheUiBeneathHearsNothingOfIt)
{
    GuiRig rig;
    int clicks = 0;
    // The client runs many times, but Button returns true for a click only once. Adding the
    // results up would reveal a click reported twice.
    rig.Draw([&] { clicks += DebugGui::Button({20, 20, 200, 60}, "fps: 30") ? 1 : 0; });

    rig.Tap(At(120, 50));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rig.uiEvents, Events{});

    rig.Tap(At(120, 500));   // beside the button: the UI's as before
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rig.uiEvents, (Events{"backdrop:down", "backdrop:potential", "backdrop:up", "backdrop:click"}));
}

TEST(DebugGui, AButtonClicksOnlyWhenPressAndReleaseAreBothOnIt)
{
    // The button spans x 20 to 220 and y 20 to 80 from the top, so {60, 40} and {150, 70} are on
    // it and {400, 400} is not.
    const struct {
        const char* name;
        Vector2 press, release;
        int clicks;
    } cases[] = {
        {"on it", At(60, 40), At(150, 70), 1},
        {"released beside it", At(60, 40), At(400, 400), 0},
        {"pressed beside it", At(400, 400), At(60, 40), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GuiRig rig;
        int clicks = 0;
        rig.Draw([&] { clicks += DebugGui::Button({20, 20, 200, 60}, "Clear") ? 1 : 0; });
        rig.Press(c.press);
        rig.Move(c.release);
        EXPECT_EQ(clicks, 0) << "nothing clicks before the release";
        rig.Release(c.release);
        // The extra frames give a late or repeated click time to show.
        rig.ui.platform.StepFrames(2);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST(DebugGui, ATapWithinOneFrameAndTheMouseBothClick)
{
    GuiRig rig;
    int clicks = 0;
    rig.Draw([&] { clicks += DebugGui::Button({20, 20, 200, 60}, "Clear") ? 1 : 0; });
    // Both events are queued before one Step, so the press and the release are handled in the same
    // frame. Looking only at where the finger ends up would miss this tap.
    rig.ui.platform.Touch(0, TouchPhase::Began, At(100, 50));
    rig.ui.platform.Touch(0, TouchPhase::Ended, At(100, 50));
    rig.ui.platform.Step();
    EXPECT_EQ(clicks, 1);

    Input::QueueMouseButton(0, true, At(100, 50));
    rig.ui.platform.Step();
    Input::QueueMouseButton(0, false, At(100, 50));
    rig.ui.platform.Step();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(rig.uiEvents, Events{});
}

TEST(DebugGui, AToggleFlipsOnEachClick)
{
    GuiRig rig;
    bool on = false;
    // Toggle returns the new value and the caller stores it. Without the assignment the next pass
    // would be given the old value again.
    rig.Draw([&] { on = DebugGui::Toggle({20, 20, 300, 60}, on, "Collapse"); });
    rig.Tap(At(100, 50));
    EXPECT_TRUE(on);
    rig.Tap(At(100, 50));
    EXPECT_FALSE(on);
}

TEST(DebugGui, DraggingAScrollViewScrollsItsContentWithinItsEnds)
{
    GuiRig rig;
    Vector2 scroll{};
    int clicks = 0;
    rig.Draw([&] {
        // The view shows 200 of 1000 pixels of content, so the offset can run from 0 to 800.
        scroll = DebugGui::BeginScrollView({0, 100, 400, 200}, scroll, {0, 0, 380, 1000});
        clicks += DebugGui::Button({0, 0, 380, 50}, "first") ? 1 : 0;   // scrolls with the content
        DebugGui::EndScrollView();
    });
    rig.Press(At(100, 250));
    rig.Move(At(100, 190));
    rig.Move(At(100, 150));
    rig.Release(At(100, 150));
    // The finger went up from 250 to 150, and the offset grew by the same 100 pixels.
    EXPECT_EQ(scroll.y, 100.0f);

    rig.Press(At(100, 280));
    rig.Move(At(100, 100));
    // From offset 100, a drag of 2280 pixels asks for 2380, which is cut to 1000 - 200 = 800.
    rig.Move(At(100, -2000));
    rig.Release(At(100, -2000));
    rig.ui.platform.Step();
    EXPECT_EQ(scroll.y, 800.0f) << "no further than the content's end";

    // At offset 800 the button lies far above the view, so this press takes hold of the content
    // rather than the button.
    rig.Press(At(100, 120));
    rig.Move(At(100, 3000));
    rig.Release(At(100, 3000));
    rig.ui.platform.Step();
    EXPECT_EQ(scroll.y, 0.0f);

    rig.Tap(At(100, 120));   // the button at the top of the content, now in view
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scroll.y, 0.0f) << "a press a widget took does not scroll";
    EXPECT_EQ(rig.uiEvents, Events{});
}

TEST(DebugGui, TheWheelOverAScrollViewScrollsItAndElsewhereGoesToTheUi)
{
    GuiRig rig;
    Vector2 scroll{};
    rig.Draw([&] {
        scroll = DebugGui::BeginScrollView({0, 100, 400, 200}, scroll, {0, 0, 380, 1000});
        DebugGui::EndScrollView();
    });
    Input::QueueMouseMove(At(100, 200));
    Input::QueueScroll(-1.0f);
    rig.ui.platform.StepFrames(2);
    // A wheel step of -1 moves the content on by three lines, so a negative step increases the
    // offset.
    EXPECT_EQ(scroll.y, 3.0f * DebugGui::LineHeight());
    EXPECT_EQ(rig.uiEvents, Events{});

    // The view covers y 100 to 300 from the top; 600 is outside it, so the scroll goes to the
    // image beneath.
    Input::QueueMouseMove(At(100, 600));
    Input::QueueScroll(-1.0f);
    rig.ui.platform.StepFrames(2);
    EXPECT_EQ(scroll.y, 3.0f * DebugGui::LineHeight());
    EXPECT_EQ(rig.uiEvents, Events{"backdrop:scroll"});
}

TEST(DebugGui, AWindowMovesWhenItsDragAreaIsDraggedAndKeepsOtherPressesFromTheUi)
{
    GuiRig rig;
    Rect window{50, 100, 400, 300};
    int clicks = 0;
    rig.Draw([&] {
        // The content function uses coordinates relative to the window's corner, so its widgets
        // move along with the window.
        window = DebugGui::Window(7, window, [&](int id) {
            EXPECT_EQ(id, 7);
            clicks += DebugGui::Button({10, 200, 100, 50}, "Clear") ? 1 : 0;
            // Far wider than the window, so the drag area covers its full width, but only the top
            // 20 pixels. It is called after the button.
            DebugGui::DragWindow({0, 0, 10000, 20});
        }, "Console");
    });
    rig.Press(At(200, 110));
    rig.Move(At(230, 150));
    rig.Release(At(230, 150));
    // The press at y 110 is 10 pixels below the window's top, inside the drag area. The drag of
    // {30, 40} takes the corner from {50, 100} to {80, 140}.
    EXPECT_EQ(window, (Rect{80, 140, 400, 300}));

    // Now 160 pixels below the window's top, past the drag area, and left of no widget that would
    // take it.
    rig.Press(At(200, 300));   // the body: held by the window, which stays put
    rig.Move(At(260, 400));
    rig.Release(At(260, 400));
    EXPECT_EQ(window, (Rect{80, 140, 400, 300}));

    // The button now spans x 90 to 190 and y 340 to 390 on the screen, and this point is its
    // centre.
    rig.Tap(At(130, 365));   // the button, which moved with its window
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rig.uiEvents, Events{});
}

TEST(DebugGui, AWidgetOutsideThePassDrawsNothingAndSaysSoOnce)
{
    // A plain UiRig adds no client, so the widget calls below are made while no pass is running.
    UiRig ui;
    Log::SetEcho(false);
    LogCapture log;
    EXPECT_FALSE(DebugGui::Button({0, 0, 100, 100}, "x"));
    DebugGui::Label({0, 0, 100, 100}, "y");
    Log::SetEcho(true);
    EXPECT_EQ(log.Count("outside the drawing pass"), 1);
}

namespace {
// The layer drawn for real through the offscreen GL context, over a canvas.
class DebugGuiPixels : public ::testing::Test {
protected:
    static constexpr int Width = 108;
    static constexpr int Height = 192;

    void SetUp() override
    {
        m_rig = std::make_unique<GlScreenRig>(Width, Height);
        // Skipping in SetUp keeps the test body from running, but TearDown still runs.
        if (!m_rig->IsReady()) GTEST_SKIP() << "no GLES 3 context can be made here";
        MakeImage(m_rig->canvas->GetRectTransform(), "blue", {1080, 1920})->SetColor(Color::blue);
    }
    void TearDown() override
    {
        // Taken out before the rig is destroyed. After a skip no client was added and m_client is
        // still 0.
        DebugGui::RemoveClient(m_client);
        m_rig.reset();
    }

    std::shared_ptr<Texture2D> Frame() { return m_rig->StepAndRead(); }

    std::unique_ptr<GlScreenRig> m_rig;
    int m_client = 0;
};
}  // namespace

TEST_F(DebugGuiPixels, AWindowLiesOverTheCanvasAtTheTopLeftAndAScrollViewClipsItsContent)
{
    m_client = DebugGui::AddClient([] {
        DebugGui::Window(1, {0, 0, 60, 60}, [](int) {
            Vector2 scroll{};
            DebugGui::BeginScrollView({0, 30, 60, 20}, scroll, {0, 0, 60, 200});
            DebugGui::Button({0, 0, 60, 200}, "");   // taller than the view: only 20 pixels of it show
            DebugGui::EndScrollView();
        }, "");
    });
    const std::shared_ptr<Texture2D> screen = Frame();
    // Texels run bottom row first: the window's top-left corner is near y = Height. Its title bar is 18 pixels high.
    const Color32 window = screen->GetPixel32(10, Height - 25);
    // The scroll view spans 30 to 50 pixels from the top. Row 25 is bare window between title bar
    // and view, row 40 is inside the view, and row 55 is past the view but still within the 60
    // pixel window.
    const Color32 button = screen->GetPixel32(10, Height - 40);
    const Color32 belowView = screen->GetPixel32(10, Height - 55);
    const Color32 canvas = screen->GetPixel32(10, 10);
    EXPECT_LT(window.b, 100) << "the window covers the blue canvas";
    EXPECT_GT(button.r, window.r + 20) << "the button is lighter than the window";
    EXPECT_EQ(belowView, window) << "the button is cut at the scroll view's bottom edge";
    EXPECT_GT(canvas.b, 240);
    EXPECT_LT(canvas.r, 10);
}
