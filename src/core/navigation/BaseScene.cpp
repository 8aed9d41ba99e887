/*
 * Registers a starting scene and ties its back action to the shared manager, with a zero token
 * meaning unsubscribed, so repeated adds or removes do nothing.
 */
#include "src/core/navigation/BaseScene.h"

#include "src/core/BackButtonManager.h"
#include "src/core/navigation/NavigationService.h"

void BaseScene::Start()
{
    // OnNavigatedTo runs inside this call, so a pause it sets is lifted next.
    NavigationService::SetCurrentScene(this);
    BackButtonManager::Instance()->_pause = false;
    AddBackAction();
}

void BaseScene::AddBackAction()
{
    if (m_backAction != 0) return;
    // The manager lives in this scene, so the listener never outlives this component.
    m_backAction = BackButtonManager::Instance()->BackButtonAction.Subscribe([this] { BackButtonActions(); });
}

void BaseScene::RemoveBackAction()
{
    if (m_backAction == 0) return;
    if (BackButtonManager::HasInstance()) BackButtonManager::Instance()->BackButtonAction.Unsubscribe(m_backAction);
    m_backAction = 0;
}
