/*
 * Joins the 2D game scene to navigation: starting registers it, which hands it the pending
 * arguments at once, then hooks the back action. Leaving saves the open session before the back
 * listener is removed.
 */
#include "src/core/WorkbookScene.h"

#include "engine/core/SceneManager.h"
#include "src/core/BackButtonManager.h"
#include "src/core/NavigationArgs.h"
#include "src/core/NavigationService.h"
#include "src/game2d/NewWorkbookManager.h"

void WorkbookScene::Start()
{
    // BaseScene::Start is not run, so a pause set by OnNavigatedTo during this call stays on.
    NavigationService::SetCurrentScene(this);
    AddBackAction();
}

void WorkbookScene::OnNavigatedTo(const std::shared_ptr<NavigationArgs>& args)
{
    const auto* workbook = dynamic_cast<const WorkbookNavigationArgs*>(args.get());
    if (!workbook) return;
    if (!workbook->SavedWorkData) {
        // MainMenu (the main menu's return page and picture) takes Page and the picture's Id here.
        return;
    }
    SceneManager::UnloadUnusedAssets();
    BackButtonManager::Instance()->_pause = true;
}

void WorkbookScene::OnNavigatedFrom()
{
    if (NewWorkbookManager* session = NewWorkbookManager::Instance()) session->SaveWork(false);
    RemoveBackAction();
}

void WorkbookScene::BackButtonActions()
{
    NavigationService::Navigate(std::make_shared<MenuNavigationArgs>(), true);
}
