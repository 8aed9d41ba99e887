#include "engine/platform/sdl/SdlPlatform.h"

#include "engine/core/Ahead.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/device/DesktopGallery.h"
#include "engine/device/DesktopLocalNotifications.h"
#include "engine/device/DesktopScreenInfo.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/io/PngCodec.h"
#include "engine/platform/PortraitArea.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/sdl/EglLoaderContext.h"
#include "engine/platform/sdl/GlDriverWarmUp.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlBackend.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {
// A slow frame (a breakpoint, a stall) advances the game by this much at most.
constexpr double MaxFrameSeconds = 0.25;
constexpr double FirstFrameSeconds = 1.0 / 60.0;
// How long a minimised game sleeps before it looks at its window again.
constexpr int MinimizedWaitMilliseconds = 100;
// Video started again for GLX after EGL failed: how often, and how far apart.
constexpr int VideoRestartAttempts = 3;
constexpr int VideoRestartPauseMilliseconds = 100;

// GL drivers keep some objects for the life of the process and let go of
// them only by being unloaded, which happens at exit after leak checkers
// have started looking: the objects then look leaked. Keeping the driver
// libraries loaded once a context exists leaves those objects reachable.
void KeepGlDriversLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string path = info->dlpi_name ? info->dlpi_name : "";
            const bool driver = path.find("/dri/") != std::string::npos || path.find("libgallium") != std::string::npos ||
                                path.find("libEGL_mesa") != std::string::npos || path.find("libGLX_mesa") != std::string::npos;
            if (driver) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// What a player does to come back to a window that still shows.
bool IsPlayerInput(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_KEYDOWN: return true;
    default: return false;
    }
}

bool StartVideo(bool offscreen)
{
    // Headless means offscreen whatever SDL_VIDEODRIVER says; a window takes the environment's choice.
    if (offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    Log::Warning(std::string("platform: SDL video") + (offscreen ? " (offscreen)" : "") + " did not start (" +
                 SDL_GetError() + ")");
    return false;
}
}  // namespace

SdlPlatform::SdlPlatform(SdlPlatformOptions options) : m_options(std::move(options)), m_headless(m_options.headless)
{
    Engine::Reset();
    m_options.widthPixels = std::max(1, m_options.widthPixels);
    m_options.heightPixels = std::max(1, m_options.heightPixels);
    Screen::SetSize(m_options.widthPixels, m_options.heightPixels);

    // Touches arrive as touches, never doubled as mouse events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Quit signals are ours (SDL would take SIGINT and SIGTERM but not SIGHUP).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // EGL on X11 too, as on the offscreen driver: big textures are made on a
    // loader thread in an EGL context of its own, current without a surface.
    // Where X11 has no usable EGL the window is made again with GLX below.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    QuitSignals::Install();
    bool started = StartVideo(m_headless);
    if (!started && !m_headless) {
        Log::Warning("platform: no display; running on the offscreen driver instead");
        m_headless = true;
        started = StartVideo(true);
    }
    if (!started) {
        Log::Error("platform: no video driver could start; nothing will be drawn");
        return;
    }
    m_sdlStarted = true;
    if (m_options.whileTheDriverLoads) m_options.whileTheDriverLoads();

    // No high-density request: the size asked for is the size in pixels.
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (m_headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    const auto makeWindowAndContext = [&] {
        // Set each time: starting video again resets them.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        m_window = SDL_CreateWindow(m_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    m_options.widthPixels, m_options.heightPixels, flags);
        if (!m_window) return std::string("the window could not be made (") + SDL_GetError() + ")";
        // SDL has loaded the driver: its compiler is set up beside the making of the game's context.
        if (m_options.warmUpDriverOnThread && m_options.warmUpCompiler && !m_warmUp)
            m_warmUp = std::make_unique<GlDriverWarmUp>();
        m_context = SDL_GL_CreateContext(m_window);
        if (!m_context) return std::string("no OpenGL ES 3.0 context (") + SDL_GetError() + ")";
        return std::string();
    };
    std::string problem = makeWindowAndContext();
    if (!problem.empty() && std::string_view(SDL_GetCurrentVideoDriver()) == "x11") {
        // SDL keeps its choice of EGL for the video device's life: start video again without the hint.
        Log::Warning("platform: " + problem + " with EGL; trying GLX");
        // No thread of ours runs while video starts again: it may fork.
        m_warmUp.reset();
        AheadWorks::WaitUntilNoneRuns();
        if (m_window) SDL_DestroyWindow(m_window);
        m_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
        // Starting X11 video straight after stopping it now and then finds no display for a moment.
        bool again = StartVideo(false);
        for (int attempt = 1; !again && attempt < VideoRestartAttempts; ++attempt) {
            SDL_Delay(VideoRestartPauseMilliseconds);
            again = StartVideo(false);
        }
        problem = again ? makeWindowAndContext() : std::string("SDL video did not start again");
    }
    if (!problem.empty()) {
        Log::Error("platform: " + problem + "; nothing will be drawn");
        return;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    if (!m_headless) SDL_GL_SetSwapInterval(1);
    KeepGlDriversLoaded();
    std::unique_ptr<GlBackend> backend = GlBackend::Create();
    if (!backend) return;
    if (!m_options.warmUpDriverOnThread) {
        std::string noLoader;
        std::unique_ptr<GlLoaderContext> loaderContext = MakeEglLoaderContext(noLoader);
        backend->UseLoaderContext(std::move(loaderContext), noLoader);
    }
    Renderer::SetBackend(std::move(backend));

    if (m_options.dpi > 0.0f) {
        Screen::SetDpi(m_options.dpi);
    } else {
        float dpi = 0.0f;
        const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
        Screen::SetDpi(SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 ? dpi : 0.0f);
    }
    RefreshSize();
    m_ready = true;
    Log::Info(std::string("platform: ") + (m_headless ? "offscreen " : "window ") + std::to_string(Screen::Width()) +
              " x " + std::to_string(Screen::Height()) + " on " + SDL_GetCurrentVideoDriver());
}

SdlPlatform::~SdlPlatform()
{
    QuitSignals::Uninstall();
    m_warmUp.reset();   // its thread ends before the contexts go
    Engine::Reset();
    // The backend goes while its context is still current.
    Renderer::SetBackend(nullptr);
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlPlatform::RefreshSize()
{
    if (!m_window) return;
    int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(m_window, &pixelWidth, &pixelHeight);
    if (pixelWidth <= 0 || pixelHeight <= 0) return;   // minimised: keep the last size
    const PixelRect area =
        m_options.portrait ? PortraitArea(pixelWidth, pixelHeight) : PixelRect{0, 0, pixelWidth, pixelHeight};
    if (area.IsEmpty()) return;
    if (area != m_screenArea)
        Log::Debug("platform: window of " + std::to_string(pixelWidth) + " x " + std::to_string(pixelHeight) +
                   " pixels; the game shows in " + std::to_string(area.width) + " x " + std::to_string(area.height) +
                   " from x " + std::to_string(area.x));
    m_screenArea = area;
    m_input.SetWindowSize(windowWidth, windowHeight, pixelWidth, pixelHeight, area);
    Screen::SetSize(area.width, area.height);
    Renderer::Backend().SetScreenArea(area, pixelWidth, pixelHeight);
    // The desktop's screen service is the game's screen too; a test's recording one is the test's.
    if (auto* screen = dynamic_cast<DesktopScreenInfo*>(&Device::Screen())) screen->SetSize(area.width, area.height);
}

void SdlPlatform::SetPaused(bool paused)
{
    if (paused == Engine::IsApplicationPaused()) return;
    if (paused) m_input.ReleaseAll();
    Engine::SetApplicationPaused(paused);
}

void SdlPlatform::Quit()
{
    m_quitting = true;
    m_input.ReleaseAll();
    Engine::QuitApplication();
}

void SdlPlatform::Minimize()
{
    Log::Info("platform: the game goes to the background");
    // A window manager that ignores the request leaves the window showing;
    // the player's next input into it brings the game back (PumpEvents).
    if (m_window && !m_headless) SDL_MinimizeWindow(m_window);
    SetPaused(true);
}

void SdlPlatform::HandleWindowEvent(int windowEvent)
{
    switch (windowEvent) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_FOCUS_LOST: SetPaused(true); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_FOCUS_GAINED: SetPaused(false); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED: RefreshSize(); break;
    case SDL_WINDOWEVENT_CLOSE: Quit(); break;
    default: break;
    }
}

void SdlPlatform::PumpEvents()
{
    if (!m_sdlStarted) return;
    SDL_Event event;
    while (!m_quitting && SDL_PollEvent(&event)) {
        // A paused game whose window still shows takes the player's input as
        // being back (a window manager may not have minimised it).
        if (Engine::IsApplicationPaused() && IsPlayerInput(event) &&
            !(m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED)))
            SetPaused(false);
        if (m_input.Handle(event)) continue;
        switch (event.type) {
        case SDL_QUIT: Quit(); break;
        case SDL_WINDOWEVENT: HandleWindowEvent(event.window.event); break;
        case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
        case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
        case SDL_APP_LOWMEMORY: Engine::BroadcastMessage("OnLowMemoryMessage", ""); break;
        default: break;
        }
    }
}

bool SdlPlatform::Step()
{
    if (m_quitting) return false;
    const auto frameStart = std::chrono::steady_clock::now();
    MakeLoaderOnceShown();
    PumpEvents();
    if (const int signal = QuitSignals::Received(); signal != 0 && !m_quitting) {
        Log::Info(std::string("platform: ") + strsignal(signal) + " (signal " + std::to_string(signal) +
                  "); the game pauses and quits");
        Quit();
    }
    if (m_quitting) return false;
    if (m_window && (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) && !m_headless) {
        // Minimised, the game sleeps in its pause as a phone app in the
        // background does: no frames and no drawing until something happens.
        SDL_WaitEventTimeout(nullptr, MinimizedWaitMilliseconds);
        // Reminders still come due meanwhile, as they would for a phone app in the background.
        if (auto* notifications = dynamic_cast<DesktopLocalNotifications*>(&Device::LocalNotifications()))
            notifications->ShowDue();
        m_hasLastFrame = false;
        return true;
    }
    DeliverDroppedFiles();

    double seconds = HeadlessFrameSeconds;
    if (!m_headless) {
        seconds = m_hasLastFrame ? std::chrono::duration<double>(frameStart - m_lastFrame).count() : FirstFrameSeconds;
        seconds = std::clamp(seconds, 0.0, MaxFrameSeconds);
    }
    m_lastFrame = frameStart;
    m_hasLastFrame = true;

    Engine::Frame(seconds);
    if (Engine::TakeMinimizeRequest()) Minimize();
    if (m_window && m_context) SDL_GL_SwapWindow(m_window);
    if (Engine::IsQuitRequested()) Quit();
    if (m_options.paced && !m_quitting && IsPacing()) m_pacer.Wait(Time::TargetFrameRate());
    return !m_quitting;
}

void SdlPlatform::MakeLoaderOnceShown()
{
    if (!m_options.warmUpDriverOnThread || m_loaderMade) return;
    if (m_options.pacingStartsWhen && !m_pacing && !m_options.pacingStartsWhen()) return;
    m_loaderMade = true;
    // A test may have put a backend of its own in place meanwhile.
    auto* backend = dynamic_cast<GlBackend*>(&Renderer::Backend());
    if (!backend) return;
    std::string noLoader;
    std::unique_ptr<GlLoaderContext> loaderContext = MakeEglLoaderContext(noLoader);
    backend->UseLoaderContext(std::move(loaderContext), noLoader);
}

bool SdlPlatform::IsPacing()
{
    if (m_pacing) return true;
    const auto now = std::chrono::steady_clock::now();
    if (m_unpacedSince == std::chrono::steady_clock::time_point{}) m_unpacedSince = now;
    m_pacing = !m_options.pacingStartsWhen || m_options.pacingStartsWhen() ||
               now - m_unpacedSince > std::chrono::duration<double>(MaxUnpacedStartSeconds);
    return m_pacing;
}

void SdlPlatform::DeliverDroppedFiles()
{
    // A picture dropped on the window answers the gallery pick under way, if any.
    for (const std::string& path : Input::TakeDroppedFiles()) {
        auto* gallery = dynamic_cast<DesktopGallery*>(&Device::Gallery());
        if (!gallery || !gallery->DeliverDroppedFile(path))
            Log::Info("platform: \"" + path + "\" was dropped with no picture asked for; it is ignored");
    }
}

int SdlPlatform::Run(int frames)
{
    const std::int64_t first = Time::FrameCount();
    auto ran = [first] { return static_cast<int>(Time::FrameCount() - first); };
    while ((frames < 0 || ran() < frames) && Step()) {
    }
    return ran();
}

bool SdlPlatform::Screenshot(const std::string& path)
{
    if (!m_ready) {
        Log::Error("platform: no screenshot to " + path + ": nothing is drawn without a GL context");
        return false;
    }
    const int width = Screen::Width(), height = Screen::Height();
    Renderer::RenderFrame();
    Texture2D screen(width, height);
    RenderTexture::SetActive(nullptr);
    if (!RenderTexture::ReadPixels(screen, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0))
        return false;
    // PNG rows run top first, texels bottom first.
    RgbaImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    const auto texels = screen.Texels();
    for (int y = 0; y < height; ++y) {
        const Color32* row = texels.data() + static_cast<std::size_t>(height - 1 - y) * width;
        std::uint8_t* out = image.rgba.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            out[x * 4 + 0] = row[x].r;
            out[x * 4 + 1] = row[x].g;
            out[x * 4 + 2] = row[x].b;
            out[x * 4 + 3] = 255;   // the screen has no meaningful alpha
        }
    }
    const std::vector<std::uint8_t> png = EncodePng(image);
    if (png.empty()) return false;
    if (!Files::ReplaceAtomically(path, png)) return false;
    Log::Info("platform: screenshot of " + std::to_string(width) + " x " + std::to_string(height) + " written to " + path);
    return true;
}
