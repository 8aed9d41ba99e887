#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class RectTransform;

// Keeps the object's preferred height equal to a child's height.
class SetPrefferedHeightByChild : public Component {
public:
    float m_size = 0.0f;
    Handle<RectTransform> m_childRectTransform;

protected:
    void Update() override;
};
