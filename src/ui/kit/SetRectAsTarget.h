#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class RectTransform;

// Takes another element's size and its rectangle's centre when it starts.
class SetRectAsTarget : public Component {
public:
    Handle<RectTransform> m_target;

protected:
    void Start() override;
};
