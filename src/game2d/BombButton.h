#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GameObject;
class Image;
class SpecBoostersModel;
class WorkbookModel;

// The bomb button of the palette's tools page: arms and disarms the bomb (one
// tap paints a round patch of cells in their right colours). Its marker shows
// exactly while the bomb is armed, whoever armed or disarmed it.
class BombButton : public Component {
public:
    void Click();
    void OnBombModeChangedHandler(SpecBoostersModel& model);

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
