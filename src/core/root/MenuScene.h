/*
 * Gives the library scene its place in navigation; it needs no arguments, so it ignores those
 * handed over.
 */
#pragma once
#include "engine/routine/Routine.h"
#include "src/core/navigation/BaseScene.h"

// The library scene's scene component. Back quits the app.
class MenuScene : public BaseScene {
public:
    ::SceneType GetSceneType() const override { return ::SceneType::Menu; }
    void BackButtonActions() override;
    void OnNavigatedTo(const std::shared_ptr<NavigationArgs>& /*args*/) override {}
    // From here a back press no longer quits the app while Navigate loads the next scene.
    void OnNavigatedFrom() override { RemoveBackAction(); }
    void SubscribeToPopupClose() {}
    void UnsubscribeFromPopupClose() {}

protected:
    void Start() override;

private:
    Routine PrepareTheGameWindow();
};
