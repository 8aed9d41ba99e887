#include "app/GameApp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {
constexpr const char* FirstSceneName = "Init";

void RegisterScenes()
{
    SceneManager::Register(FirstSceneName, [] { GameObject::Create("MainManager"); });
}
}  // namespace

int RunGame(const GameOptions& options)
{
    HeadlessPlatform platform(options.widthPixels, options.heightPixels);
    RegisterScenes();
    if (!SceneManager::LoadScene(FirstSceneName)) return 1;
    const int frames = options.frames >= 0 ? options.frames : 300;
    platform.StepFrames(frames);
    Log::Info("mondrake: ran " + std::to_string(frames) + " frames");
    return 0;
}
