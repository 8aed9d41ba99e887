#pragma once
#include "engine/platform/FramePacer.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/render/RenderBackend.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
class GlDriverWarmUp;

struct SdlPlatformOptions {
    int widthPixels = 540;
    int heightPixels = 960;
    // SDL's offscreen driver (EGL on Mesa, no display needed) and a fixed frame time.
    bool headless = false;
    float dpi = 0.0f;   // 0: as the display says (0 when it does not)
    // Frames held to the target frame rate (60 a second without one). Off
    // only where frames are stepped or timed as fast as they draw (tests, benchmarks).
    bool paced = true;
    // With pacing on, the frames before this first answers true run as fast
    // as they draw (for MaxUnpacedStartSeconds at most): the start-up steps,
    // one a frame, reach the first screen a player waits for sooner. Unset,
    // every frame is paced.
    std::function<bool()> pacingStartsWhen;
    // Keeps a phone's portrait format: a window wider than 3:4 shows the game
    // in a centred area with bars beside it (see PortraitArea). Off, the game
    // has the whole window, whatever its shape (the pixel tests' square screens).
    bool portrait = false;
    // The first screen first: the driver's shader compiler is set up on a
    // thread while the game's context is made (see GlDriverWarmUp), and the
    // texture loader's context (~6 ms of the driver's) is made at the first
    // frame after pacingStartsWhen has held, when paced frames have time to
    // spare; big textures asked for before then are made in the frame. Off,
    // the loader is there once the platform is made (tests that draw at once).
    bool warmUpDriverOnThread = false;
    // With warmUpDriverOnThread: whether the compiler needs setting up at all. A
    // game that links its programs from stored binaries compiles nothing at start.
    bool warmUpCompiler = true;
    std::string title;   // the window's caption, named by the game
    // Called once SDL video has started, before the window is made, which
    // loads the GL driver and takes the main thread for ~40 ms: the game
    // starts loads of its own on threads (Ahead) here, to run beside it. Not
    // before: starting video may fork (D-Bus's autolaunch on X11), and a fork
    // while another thread holds a lock leaves the child waiting for it; when
    // video starts again (GLX after EGL), it waits until no Ahead work runs.
    std::function<void()> whileTheDriverLoads;
};

// The main loop in a resizable window with a GLES 3.0 context, drawing
// through the GL backend. Without a display, or with headless set, the same
// code runs on SDL's offscreen driver, which is what --headless and the pixel
// tests use. With the portrait option, a window wider than 3:4 shows the game
// in a centred area (see PortraitArea), which is then the engine's Screen;
// drawing, input and screenshots all happen in that area. Input
// becomes the engine's touches and keys; minimising or losing focus pauses
// the game, and coming back (or input into the visible window) resumes it;
// closing the window, SIGTERM, SIGINT and SIGHUP quit through pause.
// Like HeadlessPlatform it resets the engine when made and when destroyed.
class SdlPlatform {
public:
    static constexpr double HeadlessFrameSeconds = 1.0 / 30.0;
    static constexpr double MaxUnpacedStartSeconds = 2.0;

    explicit SdlPlatform(SdlPlatformOptions options = {});
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // The window and its context were made and the GL backend draws.
    bool IsReady() const { return m_ready; }
    bool IsHeadless() const { return m_headless; }

    // Runs frames until the game quits or the window closes, or until
    // `frames` frames have run (-1: no limit). Returns the frames run.
    int Run(int frames = -1);
    // One frame: events, the engine's frame (which draws), the swap, pacing.
    // A minimised window runs no frame: Step waits a moment for an event.
    // False once the game quits or the window closes.
    bool Step();
    // Pauses the game when it runs, then quits it (once): what closing the
    // window does, and what a run does before it ends.
    void Quit();
    // Takes SDL's pending events into the engine's input queue (Step does it).
    void PumpEvents();
    bool IsQuitting() const { return m_quitting; }
    // The game's screen in the window, in window pixels from the bottom-left.
    PixelRect ScreenArea() const { return m_screenArea; }

    // Draws the current scene again and writes it as a PNG (the screen as the
    // last frame left it: nothing has changed since). False, logged, on failure.
    bool Screenshot(const std::string& path);

private:
    void HandleWindowEvent(int windowEvent);
    void DeliverDroppedFiles();
    void RefreshSize();
    void SetPaused(bool paused);
    void Minimize();
    bool IsPacing();
    void MakeLoaderOnceShown();

    SdlPlatformOptions m_options;
    bool m_headless = false;
    bool m_ready = false;
    bool m_sdlStarted = false;
    bool m_quitting = false;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    SdlInput m_input;
    PixelRect m_screenArea;
    FramePacer m_pacer;
    bool m_pacing = false;   // set for good once pacingStartsWhen has held
    std::chrono::steady_clock::time_point m_unpacedSince{};
    std::chrono::steady_clock::time_point m_lastFrame{};
    bool m_hasLastFrame = false;
    std::unique_ptr<GlDriverWarmUp> m_warmUp;
    bool m_loaderMade = false;
};
