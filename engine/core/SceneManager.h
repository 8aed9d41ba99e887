#pragma once
#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <string>

// A scene load under way. It finishes on a later frame, in the frame's scene
// step: progress reaches 0.9 when the scene is ready and 1 once it is active.
// With activation held back it waits at 0.9.
class SceneLoadOperation : public AsyncOperation {
public:
    explicit SceneLoadOperation(std::string sceneName) : m_sceneName(std::move(sceneName)) {}
    bool IsDone() const override { return m_done; }
    float Progress() const override { return m_progress; }
    bool Failed() const { return m_failed; }
    bool AllowSceneActivation() const { return m_allowActivation; }
    void SetAllowSceneActivation(bool allow) { m_allowActivation = allow; }
    const std::string& SceneName() const { return m_sceneName; }

private:
    friend class SceneManager;
    std::string m_sceneName;
    bool m_allowActivation = true;
    bool m_done = false;
    bool m_failed = false;
    float m_progress = 0.0f;
    std::int64_t m_requestFrame = 0;
};

class UnloadAssetsOperation : public AsyncOperation {
public:
    bool IsDone() const override { return true; }
    float Progress() const override { return 1.0f; }
};

// Scenes are builders registered by name: loading one destroys the objects
// of the active scene (not those kept across loads) and runs its builder.
class SceneManager {
public:
    using Builder = std::function<void()>;

    // Raised with the scene's name once a loaded scene is built and its
    // objects are awake, for a load at once and a load on a later frame alike.
    static inline Event<const std::string&> sceneLoaded;

    static void Register(std::string name, Builder builder);
    static bool IsRegistered(const std::string& name);

    // At once, inside the call (the first scene).
    static bool LoadScene(const std::string& name);
    // Replaces the active scene on a later frame. An unknown name is logged and
    // answers an operation that is done and failed.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string name);

    static Scene GetActiveScene();
    static const std::string& ActiveSceneName();

    // Frees assets that nothing uses any more (modules register what to free).
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
    static int AddUnloadUnusedAssetsHook(std::function<void()> hook);
    static void RemoveUnloadUnusedAssetsHook(int id);
    static int UnloadUnusedAssetsCount();   // how often it ran (tests read it)

    // The frame loop's side: finish the loads that are due.
    static void FinishLoads();
    static void Reset();   // forgets the active scene and pending loads; builders stay
};
