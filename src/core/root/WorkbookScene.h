#pragma once
#include "src/core/navigation/BaseScene.h"

// The 2D scene's scene component. It registers without touching the back
// button pause, notes where to return for a fresh picture, and goes back to
// the library on the back action.
class WorkbookScene : public BaseScene {
public:
    ::SceneType GetSceneType() const override { return ::SceneType::Workbook; }
    void BackButtonActions() override;
    void OnNavigatedTo(const std::shared_ptr<NavigationArgs>& args) override;
    void OnNavigatedFrom() override;

protected:
    void Start() override;
};
