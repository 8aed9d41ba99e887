/*
 * Joins the 2D game scene to navigation and records the way back: registering delivers the
 * arguments, a fresh picture notes its page and id for the menu, and a saved work pauses the back
 * button manager instead.
 */
#include "src/core/root/WorkbookScene.h"

#include "engine/core/SceneManager.h"
#include "src/core/BackButtonManager.h"
#include "src/core/navigation/NavigationArgs.h"
#include "src/core/navigation/NavigationService.h"
#include "src/game2d/NewWorkbookManager.h"
#include "src/ui/menu/MainMenu.h"

void WorkbookScene::Start()
{
    NavigationService::SetCurrentScene(this);
    AddBackAction();
}

void WorkbookScene::OnNavigatedTo(const std::shared_ptr<NavigationArgs>& args)
{
    const auto* workbook = dynamic_cast<const WorkbookNavigationArgs*>(args.get());
    // Null or another scene's arguments stop here, so the return place noted by StartWorkbook
    // stays as it is.
    if (!workbook) return;
    if (!workbook->SavedWorkData) {
        // Where the way back leads: the page, and the picture to scroll the library to.
        MainMenu::LastPage = workbook->Page;
        MainMenu::ImageId = workbook->ImageInfo ? workbook->ImageInfo->GetId() : std::nullopt;
        MainMenu::WorkId.reset();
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
    // Navigate calls OnNavigatedFrom first, so going back also saves the work.
    NavigationService::Navigate(std::make_shared<MenuNavigationArgs>(), true);
}
