#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GameObject;
class Image;
class SpecBoostersModel;
class WorkbookModel;

// The lasso button of the palette's tools page: arms and disarms the lasso
// (one tap fills the whole region of the tapped cell's colour). Its marker
// shows exactly while the lasso is armed, whoever armed or disarmed it.
class LassoButton : public Component {
public:
    void Click();
    void OnLassoModeChangedHandler(SpecBoostersModel& model);

    // Scene wiring, as the tools page builds it.
    void SetImage(Image* image);
    void SetActivePointer(GameObject* pointer);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Handle<Image> m_image;
    Handle<GameObject> m_activePointer;
    std::weak_ptr<WorkbookModel> m_models;
    int m_token = 0;
};
