#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GameObject;

// Shows m_content exactly while m_targetObject is active and enabled,
// acting on each change.
class ObjectDependsOnEnother : public Component {
public:
    bool prevValue = true;
    Handle<GameObject> m_content;
    Handle<Component> m_targetObject;

protected:
    void Update() override;
};
