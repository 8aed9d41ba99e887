#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "src/core/SceneType.h"

#include <memory>

class NavigationArgs;

// The one scene component of a scene that takes part in navigation. When it
// starts it registers as the current scene, receives the pending navigation
// arguments (which may be none, or another scene's kind) and adds its back
// action to the BackButtonManager.
class BaseScene : public Component {
public:
    virtual ::SceneType GetSceneType() const = 0;
    virtual void BackButtonActions() = 0;
    virtual void OnNavigatedTo(const std::shared_ptr<NavigationArgs>& args) = 0;
    // Before the scene is left through NavigationService::Navigate.
    virtual void OnNavigatedFrom() = 0;

protected:
    void Start() override;

    void AddBackAction();
    void RemoveBackAction();

private:
    Event<>::Token m_backAction = 0;
};
