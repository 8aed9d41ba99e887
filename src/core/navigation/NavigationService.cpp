/*
 * Carries arguments from one scene to the next: Navigate tells the old scene it is being left,
 * stores the arguments and starts the load, and the new scene collects them when it registers
 * itself.
 */
#include "src/core/navigation/NavigationService.h"

#include "engine/core/SceneManager.h"
#include "src/core/SceneHelper.h"
#include "src/core/navigation/BaseScene.h"
#include "src/core/navigation/NavigationArgs.h"

void NavigationService::Navigate(std::shared_ptr<NavigationArgs> navigator, bool allowSceneActivation)
{
    if (!navigator) return;
    // Runs before the arguments are replaced, so the old scene still sees the previous ones in
    // PendingArgs.
    if (BaseScene* current = _currentScene.Get()) current->OnNavigatedFrom();
    _navigationArgs = std::move(navigator);
    const std::string sceneName = _navigationArgs->SceneName;
    if (_currentScene.IsAlive())
        LoadLevelAsynchronously(sceneName, allowSceneActivation);
    else
        SceneManager::LoadScene(sceneName);
}

void NavigationService::SetCurrentScene(BaseScene* scene)
{
    _currentScene = scene;
    // Runs inside the registering call; the arguments are null when nothing has navigated yet.
    if (scene) scene->OnNavigatedTo(_navigationArgs);
}

::SceneType NavigationService::CurrentSceneType()
{
    const BaseScene* current = _currentScene.Get();
    return current ? current->GetSceneType() : ::SceneType::Undefined;
}

void NavigationService::LoadLevelAsynchronously(const std::string& name, bool allowSceneActivation)
{
    SceneHelper::Instance()->StartCourutine(LoadLevelAsync(name, allowSceneActivation));
}

void NavigationService::OnAsyncLoadingComplete()
{
    if (!AsyncLoadingComplete) return;
    if (BaseScene* current = _currentScene.Get()) current->OnNavigatedTo(_navigationArgs);
    AsyncLoadingComplete();
}

// Takes the name by value because the routine outlives the caller's string across its waits.
Routine NavigationService::LoadLevelAsync(std::string name, bool allowSceneActivation)
{
    _asyncOperation = SceneManager::LoadSceneAsync(name);
    _asyncOperation->SetAllowSceneActivation(allowSceneActivation);
    // Held locally, so a later navigation that replaces _asyncOperation does not change which load
    // is awaited.
    const std::shared_ptr<SceneLoadOperation> operation = _asyncOperation;
    if (!operation->IsDone()) {
        // Checked once, in the frame the load begins.
        if (operation->Progress() >= AsyncLoadingAccuracy) OnAsyncLoadingComplete();
        co_await WaitFrame();
    }
    co_await WaitFor(operation);
}

void NavigationService::Reset()
{
    _currentScene.Reset();
    _navigationArgs.reset();
    _asyncOperation.reset();
}
