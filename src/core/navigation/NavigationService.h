#pragma once
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "src/core/SceneType.h"

#include <functional>
#include <memory>
#include <string>

class BaseScene;
class NavigationArgs;
class SceneLoadOperation;

// Scene changes with arguments. The arguments of the last navigation are kept
// and handed to every scene component that registers afterwards. A navigation
// begun while a live scene component is registered loads asynchronously on
// that scene's SceneHelper; one begun without loads at once.
class NavigationService {
public:
    static constexpr float AsyncLoadingAccuracy = 0.9f;

    // Told when a load is ready for activation; nothing sets it.
    static inline std::function<void()> AsyncLoadingComplete;

    static void Navigate(std::shared_ptr<NavigationArgs> navigator, bool allowSceneActivation);
    static void SetCurrentScene(BaseScene* scene);
    static ::SceneType CurrentSceneType();
    static void LoadLevelAsynchronously(const std::string& name, bool allowSceneActivation);
    static void OnAsyncLoadingComplete();

    static const std::shared_ptr<NavigationArgs>& PendingArgs() { return _navigationArgs; }
    static const std::shared_ptr<SceneLoadOperation>& PendingLoad() { return _asyncOperation; }
    // Forgets the registered scene, the arguments and the load (a new run, tests).
    static void Reset();

private:
    static Routine LoadLevelAsync(std::string name, bool allowSceneActivation);

    static inline Handle<BaseScene> _currentScene;
    static inline std::shared_ptr<NavigationArgs> _navigationArgs;
    static inline std::shared_ptr<SceneLoadOperation> _asyncOperation;
};
