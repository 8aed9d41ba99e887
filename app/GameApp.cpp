#include "app/GameApp.h"

#include <memory>

#include "app/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/device/DesktopScreenInfo.h"
#include "engine/device/Device.h"
#include "engine/platform/headless/HeadlessPlatform.h"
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
    HeadlessPlatform platform(options.widthPixels, options.heightPixels);
    if (!StartGame(options)) return 1;
    const int frames = options.frames >= 0 ? options.frames : DefaultHeadlessFrames;
    for (int frame = 0; frame < frames && !Engine::IsQuitRequested(); ++frame) platform.Step();
    Log::Info("mondrake: ran " + std::to_string(frames) + " frames");
    return 0;
}
