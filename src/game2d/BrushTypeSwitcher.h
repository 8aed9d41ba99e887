#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

class ColorizationModeModel;
class GameObject;
class RectTransform;
class WorkbookModel;

// The small button of the game window that shows the brush type (one cell per
// tap, or the stroke of a held finger) and switches it when tapped. Every
// change of the type, from this button or from the touch input entering and
// leaving brush mode, slides the icon out of its frame, swaps it and slides it
// back; a change during a slide starts again from where the icon stands.
class BrushTypeSwitcher : public Component {
public:
    void Click();
    void OnStateChangedHandler(ColorizationModeModel& model);

    bool IsSliding() const { return m_slide.IsRunning(); }

    // Scene wiring, as the game window builds it.
    void SetContent(RectTransform* content);
    void SetSingularImage(GameObject* image);
    void SetPluralImage(GameObject* image);
    RectTransform* GetContent() const { return m_content.Get(); }

protected:
    void OnEnable() override;   // the first time: follows the screen's brush type
    void OnDestroy() override;

private:
    Routine SlideCoroutine();
    void ShowCurrentIcon();
    float Travel() const;

    Handle<RectTransform> m_content;
    Handle<GameObject> m_singualarImage;
    Handle<GameObject> m_pluralImage;
    RoutineHandle m_slide;
    bool m_subscribed = false;
    std::weak_ptr<WorkbookModel> m_models;
    int m_token = 0;
};
