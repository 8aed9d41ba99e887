/*
 * Drives a headless SDL window with made-up SDL events and real signals, then checks what the game
 * sees of them through Input, Screen, Time and the pause and quit callbacks. The static helpers
 * only queue events in SDL; the engine hears of them when Step or Run handles a frame, so the
 * tests push first, step, and then read. SetUp builds a 200 x 100 platform for each test, and
 * tests that need other options replace it. Expected positions count y from the bottom, while
 * SDL's events count it from the top.
 */
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/device/DesktopGallery.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/io/PngCodec.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {
constexpr int Width = 200;
constexpr int Height = 100;

// Notes what the engine tells components about the application.
class LifeRecorder : public Component {
public:
    // Keeps the callbacks in the order they came, so a test can compare the whole list and catch a
    // doubled or misplaced pause as well as a lost one.
    std::vector<std::string> events;
    void OnApplicationPause(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { events.push_back("quit"); }
};

class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakePlatform(false);
        if (!m_platform->IsReady()) GTEST_SKIP() << "no offscreen window can be made here";
    }
    void TearDown() override { m_platform.reset(); }

    void MakePlatform(bool portrait)
    {
        // The old platform has to go first: assigning the result of make_unique alone would build
        // the new one while the old one still existed.
        m_platform.reset();
        SdlPlatformOptions options;
        options.widthPixels = Width;
        options.heightPixels = Height;
        options.headless = true;
        options.paced = false;
        options.portrait = portrait;
        m_platform = std::make_unique<SdlPlatform>(options);
        // Left in the queue, these would be handled in a test's first Step together with its own
        // events, and a focus or size event could add a pause or a resize it did not ask for.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);   // what the window said about itself
    }

    // SDL copies the event into its queue, so a local one will do. SDL_PushEvent answers 1 when
    // the event was queued, 0 when it was filtered out and a negative number on failure. A failed
    // ASSERT returns from this helper only; the calling test goes on.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void Mouse(Uint32 type, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        // Motion and button events are different members of the SDL_Event union, so the type
        // decides which one is filled in. The left-button mask is set on every motion, even one
        // sent with no press before it, so the mask alone cannot tell a drag from a bare move.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        Push(e);
    }
    static void Key(Uint32 type, SDL_Keycode key)
    {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        Push(e);
    }
    static void Window(Uint8 windowEvent)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        Push(e);
    }

    std::unique_ptr<SdlPlatform> m_platform;
};
}  // namespace

TEST_F(SdlPlatformTest, MousePressDragAndReleaseAreOneFingersBeganMovedEnded)
{
    // SDL's y of 20 from the top becomes 100 - 20 = 80 from the bottom.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    m_platform->Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Screen points run from the bottom-left.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{10, Height - 20}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    Mouse(SDL_MOUSEMOTION, 40, 25);
    m_platform->Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The finger went from (10, 80) to (40, 75): 30 to the right and 5 down, and down is negative
    // here.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{30, -5}));

    // A step without new events still reports the held finger, now as Stationary.
    m_platform->Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Mouse(SDL_MOUSEBUTTONUP, 40, 25);
    m_platform->Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The Ended touch stays readable for the step that saw the release and is gone in the next
    // one.
    m_platform->Step();
    EXPECT_EQ(Input::TouchCount(), 0);

    // Moving without the button is no touch, only the mouse position.
    Mouse(SDL_MOUSEMOTION, 50, 50);
    m_platform->Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::MousePosition(), (Vector2{50, Height - 50}));
}

TEST_F(SdlPlatformTest, CtrlDragPinchesWithAFingerMirroredThroughTheCentre)
{
    auto distance = [] { return Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position); };
    // Ctrl is pressed before the mouse button, so the press already starts both fingers in the
    // same step.
    Key(SDL_KEYDOWN, SDLK_LCTRL);
    Mouse(SDL_MOUSEBUTTONDOWN, 80, 50);
    m_platform->Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{80, 50}));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // The centre of the screen is (100, 50), so a finger at (80, 50) is mirrored to (200 - 80, 100
    // - 50) = (120, 50), which is 40 away. Dragging to x 40 puts the mirror at 160, 120 away. With
    // y at mid-height the distance depends on x alone.
    EXPECT_EQ(Input::GetTouch(1).position, (Vector2{120, 50}));
    const float before = distance();

    Mouse(SDL_MOUSEMOTION, 40, 50);
    m_platform->Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(before, 40.0f);
    EXPECT_FLOAT_EQ(distance(), 120.0f);

    // Letting go of Ctrl mid-drag lifts the second finger; the first drags on.
    Key(SDL_KEYUP, SDLK_LCTRL);
    m_platform->Step();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    // The lifted finger still counts as a touch in the step that ends it, so one more step is
    // needed before the count falls to 1.
    m_platform->Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    Mouse(SDL_MOUSEBUTTONUP, 40, 50);
    m_platform->Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlPlatformTest, WheelEscapeAndADroppedPictureReachTheGame)
{
    Device::SetGallery(std::make_unique<DesktopGallery>());
    std::optional<std::string> picked;
    // The pick stays open until something answers it; the callback writes to the local variable,
    // which is still empty until the drop is handled in the Step below.
    Device::Gallery().PickImage("Pick a picture", "image/*", [&](std::optional<std::string> path) { picked = path; });
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 2.0f;
    Push(wheel);
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    // Whoever receives an SDL_DROPFILE event has to release its file name with SDL_free, so the
    // name must come from SDL's allocator and cannot be a literal.
    drop.drop.file = SDL_strdup("/tmp/picture.png");
    Push(drop);
    m_platform->Step();

    EXPECT_FLOAT_EQ(Input::MouseScrollDelta(), 2.0f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(picked, std::optional<std::string>("/tmp/picture.png")) << "the drop answers the pick under way";
    Key(SDL_KEYUP, SDLK_ESCAPE);
    // Nothing scrolled in this step, so the delta is back at 0: it belongs to one step and does
    // not add up.
    m_platform->Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FLOAT_EQ(Input::MouseScrollDelta(), 0.0f);
}

TEST_F(SdlPlatformTest, LosingFocusPausesOnceAndComingBackResumes)
{
    auto* recorder = GameObject::Create("Recorder")->AddComponent<LifeRecorder>();
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    m_platform->Step();
    // Both events say the game went away and both are handled in one step, yet just one pause may
    // come of them. The two events of coming back must likewise give a single resume.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    m_platform->Step();
    // A finger held when the game went away does not stay down.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    m_platform->Step();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(SdlPlatformTest, ClosingTheWindowAndQuitSignalsPauseTheGameThenQuitTheLoop)
{
    // Each row is one way to ask for the end. The signal rows need the handlers in place from the
    // making of the platform, since an unhandled SIGTERM, SIGINT or SIGHUP would end the test
    // process itself.
    const struct { const char* name; std::function<void()> ask; } cases[] = {
        {"window manager's quit", [] { SDL_Event e{}; e.type = SDL_QUIT; Push(e); }},
        {"window closed", [] { Window(SDL_WINDOWEVENT_CLOSE); }},
        {"SIGTERM", [] { std::raise(SIGTERM); }},
        {"SIGINT", [] { std::raise(SIGINT); }},
        {"SIGHUP", [] { std::raise(SIGHUP); }},
        {"the game itself", [] { Engine::RequestQuit(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case ends its platform for good, so the next one starts with a new platform and a
        // recorder with an empty list.
        MakePlatform(false);
        auto* recorder = GameObject::Create("Recorder")->AddComponent<LifeRecorder>();
        EXPECT_EQ(m_platform->Run(3), 3);
        c.ask();
        // Of the 100 frames allowed at most one may still run, whether the request is noticed
        // before a frame or in the course of it.
        EXPECT_LE(m_platform->Run(100), 1);
        EXPECT_TRUE(m_platform->IsQuitting());
        // The game saves on pause: a phone always pauses an app before ending it.
        EXPECT_EQ(recorder->events, (std::vector<std::string>{"pause", "quit"}));
        m_platform->Quit();
        EXPECT_EQ(recorder->events.size(), 2u) << "quitting again sends nothing";
    }
}

TEST_F(SdlPlatformTest, AGameAlreadyPausedQuitsWithoutASecondPause)
{
    auto* recorder = GameObject::Create("Recorder")->AddComponent<LifeRecorder>();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    m_platform->Step();
    Window(SDL_WINDOWEVENT_CLOSE);
    // Step answers false once the loop is to end. The pause was already sent when focus was lost,
    // so closing adds the quit alone.
    EXPECT_FALSE(m_platform->Step());
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"pause", "quit"}));
}

TEST_F(SdlPlatformTest, GoingToTheBackgroundPausesUntilTheWindowComesBack)
{
    const struct { const char* name; std::function<void()> comeBack; } cases[] = {
        {"restored", [] { Window(SDL_WINDOWEVENT_RESTORED); }},
        // A window manager that did not minimise leaves the window showing.
        {"clicked while still showing", [] { Mouse(SDL_MOUSEBUTTONDOWN, 10, 10); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakePlatform(false);
        auto* recorder = GameObject::Create("Recorder")->AddComponent<LifeRecorder>();
        Engine::RequestMinimize();   // what the game's back key on the menu asks
        // Minimising is no quit: the step that takes the request still answers true, and the game
        // is paused from then on.
        EXPECT_TRUE(m_platform->Step());
        EXPECT_TRUE(Engine::IsApplicationPaused());
        m_platform->Run(3);
        EXPECT_EQ(recorder->events, std::vector<std::string>{"pause"}) << "the game keeps running, paused";
        c.comeBack();
        m_platform->Step();
        EXPECT_EQ(recorder->events, (std::vector<std::string>{"pause", "resume"}));
    }
}

TEST_F(SdlPlatformTest, HeadlessFramesTakeAThirtiethOfASecond)
{
    // The clock may already have moved before this test, so the difference is checked: 6 frames of
    // 1/30 s make 0.2 s, however long they really took.
    const double start = Time::UnscaledSinceStart();
    EXPECT_EQ(m_platform->Run(6), 6);
    EXPECT_NEAR(Time::UnscaledSinceStart() - start, 0.2, 1e-9);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 30.0f);
}

TEST_F(SdlPlatformTest, FramesRunUnpacedUntilPacingStartsThenStayPaced)
{
    m_platform.reset();
    int asked = 0;
    SdlPlatformOptions options;
    options.widthPixels = Width;
    options.heightPixels = Height;
    options.headless = true;
    // The condition first holds on its third call, so frames 1 to 3 ask and frames 4 to 6 do not.
    // A count of 6 at the end would mean it was asked again after pacing had begun.
    options.pacingStartsWhen = [&asked] { return ++asked >= 3; };
    m_platform = std::make_unique<SdlPlatform>(options);
    ASSERT_TRUE(m_platform->IsReady());
    EXPECT_EQ(m_platform->Run(6), 6);
    EXPECT_EQ(asked, 3) << "asked once a frame until it held, never again";
}

TEST_F(SdlPlatformTest, FirstScreenFirstTheTextureLoaderComesOnlyOnceItShowsAndTheGameDrawsAsBefore)
{
    m_platform.reset();
    // Made before the platform, so that messages logged during its construction are caught as
    // well.
    QuietLog log;
    bool shown = false;
    SdlPlatformOptions options;
    options.widthPixels = Width;
    options.heightPixels = Height;
    options.headless = true;
    options.paced = false;
    options.pacingStartsWhen = [&shown] { return shown; };
    options.warmUpDriverOnThread = true;
    m_platform = std::make_unique<SdlPlatform>(options);
    ASSERT_TRUE(m_platform->IsReady());
    // The red background is the proof at the end: if making the loader's context disturbed the
    // game's own, the screenshot would no longer start with a red pixel.
    GameObject::Create("Camera")->AddComponent<Camera>()->SetBackgroundColor(Color{1, 0, 0, 1});
    EXPECT_EQ(m_platform->Run(5), 5);
    EXPECT_FALSE(log.Contains("big textures are made")) << "no loader, and no word of one, before the first screen";

    shown = true;
    m_platform->Step();   // the frame that first sees the screen shown makes the loader's context
    // The log tells which way the driver went. The message about making textures in the frame
    // means this machine offers no loader thread, which is no failure of the platform.
    if (log.Contains("big textures are made in the frame")) GTEST_SKIP() << "no loader thread can be made here";
    EXPECT_EQ(log.Count("render: big textures are made on a loader thread"), 1);
    m_platform->Run(2);
    TempDir dir;
    ASSERT_TRUE(m_platform->Screenshot((dir / "shot.png").string()));
    const auto image = DecodePng(*Files::ReadAllBytes((dir / "shot.png").string()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rgba[0], 255);
    EXPECT_EQ(image->rgba[1], 0);
}

TEST_F(SdlPlatformTest, ResizingTheWindowResizesTheScreen)
{
    EXPECT_EQ(Screen::Width(), Width);
    EXPECT_EQ(Screen::Height(), Height);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    // The new size reaches Screen only when the next Step handles the window's change. Width and
    // height swap which is larger, so a mix-up of the two would show.
    SDL_SetWindowSize(window, 120, 160);
    m_platform->Step();
    EXPECT_EQ(Screen::Width(), 120);
    EXPECT_EQ(Screen::Height(), 160);
}

TEST_F(SdlPlatformTest, ScreenshotIsAPngOfTheScreen)
{
    GameObject* object = GameObject::Create("Camera");
    auto* camera = object->AddComponent<Camera>();
    camera->SetBackgroundColor(Color{0, 0.5f, 1, 1});
    // The rect is in fractions of the screen, so this camera covers x 0 to 99 of the 200 pixels.
    camera->SetRect({0, 0, 0.5f, 1});
    m_platform->Run(2);
    TempDir dir;
    const std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(m_platform->Screenshot(path));

    const auto bytes = Files::ReadAllBytes(path);
    ASSERT_TRUE(bytes);
    const auto image = DecodePng(*bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, Width);
    EXPECT_EQ(image->height, Height);
    auto pixel = [&](int x, int yFromTop) {
        // The decoded image holds 4 bytes a pixel with the top row first: pixel (10, 10) starts at
        // byte 4 * (10 + 200 * 10) = 8040.
        const std::size_t i = 4 * (static_cast<std::size_t>(x) + Width * static_cast<std::size_t>(yFromTop));
        return std::vector<int>{image->rgba[i], image->rgba[i + 1], image->rgba[i + 2]};
    };
    EXPECT_EQ(pixel(10, 10), (std::vector<int>{0, 128, 255}));
    EXPECT_EQ(pixel(190, 90), (std::vector<int>{0, 0, 0}));   // no camera draws the right half
}

TEST_F(SdlPlatformTest, AWideWindowShowsTheGameInACentredPortraitArea)
{
    // At 3:4 a height of 100 gives a width of 75. The 125 pixels left over are split as 62 and 63,
    // the half pixel going to the right.
    MakePlatform(true);   // a 200 x 100 window: the area is 75 x 100 from x 62
    ASSERT_TRUE(m_platform->IsReady());
    EXPECT_EQ(m_platform->ScreenArea(), (PixelRect{62, 0, 75, 100}));
    EXPECT_EQ(Screen::Width(), 75);
    EXPECT_EQ(Screen::Height(), 100);

    // Input is taken in the area: its left edge is x 0, the pinch mirrors through its centre.
    Key(SDL_KEYDOWN, SDLK_LCTRL);
    Mouse(SDL_MOUSEBUTTONDOWN, 62 + 10, 20);
    m_platform->Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{10, 80}));
    // The mirror uses the area's size and not the window's: (75 - 10, 100 - 80) = (65, 20).
    EXPECT_EQ(Input::GetTouch(1).position, (Vector2{65, 20}));
    // The release and the key up end the pinch before the drawing part starts.
    Mouse(SDL_MOUSEBUTTONUP, 62 + 10, 20);
    Key(SDL_KEYUP, SDLK_LCTRL);
    m_platform->Step();

    // The cameras draw in the area, the bars beside it stay black.
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->SetBackgroundColor(Color{1, 0, 0, 1});
    m_platform->Run(1);
    // A buffer swap may leave the back buffer's contents undefined, so the frame is drawn once
    // more right before its pixels are read.
    Renderer::RenderFrame();
    // Here x counts from the area's left edge. So -3 is window x 59, in the left bar, 0 and 74 are
    // the area's first and last columns, and 77 is window x 139, beyond the area's end at 137.
    auto windowPixel = [](int areaX) {
        Texture2D texel(1, 1);
        EXPECT_TRUE(Renderer::Backend().ReadPixels(nullptr, {areaX, 50, 1, 1}, texel, 0, 0));
        const Color32 c = texel.GetPixel32(0, 0);
        return std::vector<int>{c.r, c.g, c.b};
    };
    EXPECT_EQ(windowPixel(-3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(windowPixel(0), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(windowPixel(74), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(windowPixel(77), (std::vector<int>{0, 0, 0}));

    TempDir dir;
    const std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(m_platform->Screenshot(path));
    const auto image = DecodePng(*Files::ReadAllBytes(path));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 75);
    EXPECT_EQ(image->height, 100);
    EXPECT_EQ(image->rgba[0], 255) << "the shot's first pixel is the area's, not a bar's";

    // A window resized narrower than 3:4 is the game's whole.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 120, 160);
    m_platform->Step();
    EXPECT_EQ(m_platform->ScreenArea(), (PixelRect{0, 0, 120, 160}));
    EXPECT_EQ(Screen::Width(), 120);
}
