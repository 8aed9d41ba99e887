#include "app/GameApp.h"

#include <memory>

#include "app/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/device/DesktopScreenInfo.h"
#include "engine/device/Device.h"
#include "engine/audio/Audio.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "src/data/AppPathsConfig.h"

namespace {
constexpr int DefaultHeadlessFrames = 300;

void SetUpScreen(const GameOptions& options)
{
    Screen::SetSize(options.widthPixels, options.heightPixels);
    Screen::SetDpi(options.dpi);
    auto screen = std::make_unique<DesktopScreenInfo>();
    screen->SetSize(options.widthPixels, options.heightPixels);
    screen->SetDpi(options.dpi);   // 0: unknown, which the game counts as 160
    Device::SetScreen(std::move(screen));
}
}  // namespace

bool StartGame(const GameOptions& options)
{
    SetUpScreen(options);
    AppPathsConfig::SetConfiguredHost(options.serverUrl);
    Scenes::RegisterScenes();
    return SceneManager::LoadScene(Scenes::First);
}

int RunGame(const GameOptions& options)
{
    // A headless run has no one to listen, and CI has no sound device.
    if (options.headless) Audio::UseSilent();
    SdlPlatformOptions platformOptions;
    platformOptions.widthPixels = options.widthPixels;
    platformOptions.heightPixels = options.heightPixels;
    platformOptions.headless = options.headless;
    platformOptions.dpi = options.dpi;
    int status = 0;
    {
        SdlPlatform platform(platformOptions);
        if (!platform.IsReady()) {
            Log::Error("mondrake: no window or GL context could be made; nothing is drawn");
            return 1;
        }
        if (!StartGame(options)) return 1;
        const int frames = platform.Run(options.frames >= 0 ? options.frames : (options.headless ? DefaultHeadlessFrames : -1));
        Log::Info("mondrake: ran " + std::to_string(frames) + " frames");
        if (!options.screenshotPath.empty() && !platform.Screenshot(options.screenshotPath)) status = 1;
    }
    Audio::Shutdown();
    return status;
}
