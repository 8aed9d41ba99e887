/*
 * Keeps the scene builders, the queue of pending loads and the active scene's name in one shared
 * State. LoadScene activates a scene inside the call, while LoadSceneAsync queues an operation
 * that FinishLoads activates on a later frame. Both end in Activate, which clears the old scene,
 * builds the new one and raises sceneLoaded. The caller shares the queued operation, so it sees
 * the progress set here and can hold activation back.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <map>
#include <vector>

namespace {
struct State {
    std::map<std::string, SceneManager::Builder> builders;
    std::vector<std::shared_ptr<SceneLoadOperation>> pending;
    std::string activeName;
    int nextSceneId = 1;
    std::vector<std::pair<int, std::function<void()>>> unloadHooks;
    int nextHookId = 1;
    int unloadCount = 0;
};
State& S()
{
    static State state;
    return state;
}

void Activate(const std::string& name, const SceneManager::Builder& builder)
{
    World& world = World::Get();
    // Has to come before SetActiveScene, while the world's active id still names the old scene.
    world.DestroySceneObjects(world.ActiveSceneId());
    // Raised before use, so the first scene activated gets id 2, and no later scene shares an id
    // with an earlier one.
    const int sceneId = ++S().nextSceneId;
    world.SetActiveScene(sceneId);
    S().activeName = name;
    world.SetBuildScene(sceneId);
    world.BeginBuild();
    builder();
    world.SetBuildScene(-1);
    world.EndBuild();   // Awake and OnEnable for the whole scene, in creation order
    SceneManager::sceneLoaded.Invoke(name);
}
}  // namespace

void SceneManager::Register(std::string name, Builder builder) { S().builders[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& name) { return S().builders.count(name) > 0; }

bool SceneManager::LoadScene(const std::string& name)
{
    const auto found = S().builders.find(name);
    if (found == S().builders.end()) {
        Log::Error("core: no scene named \"" + name + "\"; the active scene stays");
        return false;
    }
    const Builder builder = found->second;   // a builder may register scenes
    Activate(name, builder);
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string name)
{
    auto operation = std::make_shared<SceneLoadOperation>(name);
    if (!IsRegistered(name)) {
        Log::Error("core: no scene named \"" + name + "\" to load; the active scene stays");
        operation->m_done = true;
        operation->m_failed = true;
        return operation;
    }
    operation->m_requestFrame = Time::FrameCount();
    S().pending.push_back(operation);
    return operation;
}

void SceneManager::FinishLoads()
{
    // Loads activate in the order they were asked for; one held back holds
    // back the ones behind it.
    while (!S().pending.empty()) {
        const auto operation = S().pending.front();
        // A load asked for in frame 10 is passed over for the rest of that frame and can activate
        // from frame 11 on.
        if (operation->m_requestFrame >= Time::FrameCount()) return;   // never in the frame it was asked for
        operation->m_progress = 0.9f;
        if (!operation->m_allowActivation) return;
        // Leaves the queue before its builder runs, as the builder may queue loads of its own. The
        // local shared pointer keeps the operation alive until it is marked done.
        S().pending.erase(S().pending.begin());
        const auto found = S().builders.find(operation->m_sceneName);
        if (found != S().builders.end()) {
            const Builder builder = found->second;
            Activate(operation->m_sceneName, builder);
        }
        operation->m_progress = 1.0f;
        operation->m_done = true;
    }
}

Scene SceneManager::GetActiveScene() { return Scene(World::Get().ActiveSceneId(), S().activeName); }

const std::string& SceneManager::ActiveSceneName() { return S().activeName; }

std::shared_ptr<AsyncOperation> SceneManager::UnloadUnusedAssets()
{
    ++S().unloadCount;
    // Runs over a copy, so a hook may add or remove hooks meanwhile; such changes take effect from
    // the next call.
    const auto hooks = S().unloadHooks;
    for (const auto& hook : hooks) hook.second();
    // The hooks have already run by now, so the operation reports done from the start.
    return std::make_shared<UnloadAssetsOperation>();
}

int SceneManager::AddUnloadUnusedAssetsHook(std::function<void()> hook)
{
    const int id = S().nextHookId++;
    S().unloadHooks.emplace_back(id, std::move(hook));
    return id;
}

void SceneManager::RemoveUnloadUnusedAssetsHook(int id)
{
    std::erase_if(S().unloadHooks, [id](const auto& hook) { return hook.first == id; });
}

int SceneManager::UnloadUnusedAssetsCount() { return S().unloadCount; }

void SceneManager::Reset()
{
    // Hooks stay registered, and the scene and hook counters run on, so ids given out before a
    // reset are not used again.
    S().pending.clear();
    S().activeName.clear();
    S().unloadCount = 0;
}
